/*
 * Polls the car's race time from the broker and rewrites the clock text only when the time has
 * moved enough since the last text.
 */
#include "game/race/hud/gaHudAiGameTimer.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"

#include <cmath>

namespace
{
constexpr float kZeroTime = 0.0001f; // so the first real time always differs
constexpr float kMinChange = 0.001f;
constexpr const char* kStartText = "00:00:00";
}

void gaHudAiGameTimer::start(enEntity& entity)
{
    applyVisibility(entity);
    m_timePath = indexedPath("Race/Car%d/Time", hudCar());
    m_lastTime = 0.0f;
    if (enUIText* text = textOf(entity))
        text->setText(kStartText);
}

void gaHudAiGameTimer::update(enEntity& entity)
{
    enUIText* text = textOf(entity);
    if (entity.get2d() == nullptr || text == nullptr)
        return;
    float time = enBroker::instance().getFloat(m_timePath);
    if (time == 0.0f)
        time = kZeroTime;
    // A time of 0 becomes 0.0001, which is within this threshold of the initial 0, so the start
    // text stays until the clock runs.
    if (std::fabs(time - m_lastTime) <= kMinChange)
        return;
    m_lastTime = time;
    text->setText(timeText(time).c_str());
}
