#pragma once

#include "game/race/hud/gaHudWidget.h"

// "RACE COMPLETE" or "TIME UP" by how its HUD's car finished, faded in once
// it has finished.
class gaHudAiRaceComplete : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiRaceComplete";

    gaHudAiRaceComplete() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiRaceComplete>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    enName m_finishedPath;
    enName m_finishTypePath;
    float m_alpha = 0.0f;
};
