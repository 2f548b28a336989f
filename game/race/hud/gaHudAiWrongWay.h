#pragma once

#include "game/race/hud/gaHudWidget.h"

// "WRONG WAY" once its HUD's car has lost progress for more than 50 steps
// in a row (rising progress counts 5 back); gives way to the recovery and
// failed messages and to a finished car. Publishes whether it shows.
class gaHudAiWrongWay : public gaHudWidget
{
public:
    static constexpr const char* kClassName = "gaHudAiWrongWay";

    gaHudAiWrongWay() : gaHudWidget(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<gaHudAiWrongWay>(); }
    void start(enEntity& entity) override;
    void update(enEntity& entity) override;

private:
    void count(float progress);
    void show(enUIText& text, bool resetShown);

    enName m_progressPath;
    enName m_resetPath;
    enName m_finishedPath;
    enName m_failedPath;
    enName m_wrongWayPath;
    float m_lastProgress = 0.0f;
    float m_alpha = 0.0f;
    std::int32_t m_counter = 0;
    bool m_warning = false;
    bool m_fading = true;
    bool m_shown = false;
};
