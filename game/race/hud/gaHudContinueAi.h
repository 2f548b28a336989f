#pragma once

#include "game/race/hud/gaHudWidget.h"

// "PRESS RETURN TO CONTINUE" faded in once the race is over for its HUD's car.
class gaHudContinueAi : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudContinueAi";

    gaHudContinueAi() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudContinueAi>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    enName m_raceStatePath;
    float m_alpha = 0.0f;
    bool m_showing = false;
};
