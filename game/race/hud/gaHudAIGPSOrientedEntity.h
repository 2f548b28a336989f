#pragma once

#include "game/race/hud/gaHudWidget.h"

// An image turned like a compass by the heading of its HUD's car, measured
// from the world z axis. It keeps its own position.
class gaHudAIGPSOrientedEntity : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAIGPSOrientedEntity";

    gaHudAIGPSOrientedEntity() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAIGPSOrientedEntity>(); }
    void update(enEntity& entity) override;
};
