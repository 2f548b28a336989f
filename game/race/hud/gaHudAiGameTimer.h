#pragma once

#include "game/race/hud/gaHudWidget.h"

// The race clock of its HUD's car as minutes, seconds and hundredths.
class gaHudAiGameTimer : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiGameTimer";

    gaHudAiGameTimer() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiGameTimer>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    enName m_timePath;
    float m_lastTime = 0.0f;
};
