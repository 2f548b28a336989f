#pragma once

#include "game/race/hud/gaHudWidget.h"

// The speed unit ("KPH" or "MPH") by the player's unit setting, set once.
class gaHudAiSpeedText : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiSpeedText";

    gaHudAiSpeedText() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiSpeedText>(); }
    void start(enEntity& entity) override;
};
