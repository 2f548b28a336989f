#pragma once

#include "game/race/hud/gaHudWidget.h"

// "OFF COURSE" faded in while its HUD's car is off the course and neither
// being put back, failed nor finished, faded out otherwise: a car past the
// line is on its run-out, where the course no longer matters.
class gaHudAiOffCourse : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiOffCourse";

    gaHudAiOffCourse() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiOffCourse>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    enName m_limitPath;
    enName m_resettingPath;
    enName m_failedPath;
    enName m_finishedPath;
    float m_alpha = 0.0f;
};
