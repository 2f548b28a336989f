/*
 * Turns the car's progress into a warning state on each update, fades the text by it and publishes
 * the outcome. count() sets m_warning or m_fading, update() overrides both when the recovery or
 * failed message shows or the car has finished, and show() acts on the result. m_shown goes to the
 * broker last, so that it reflects this step.
 */
#include "game/race/hud/gaHudAiWrongWay.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kWrongWayText = 202;
constexpr std::int32_t kWarnAbove = 50;
constexpr std::int32_t kForwardCredit = 5;
constexpr std::int32_t kCounterFloor = 1;
constexpr float kHudAiWrongWayFadeStep = 0.0333333f;
}

void gaHudAiWrongWay::start(enEntity& entity)
{
    applyVisibility(entity);
    const std::int32_t car = hudCar();
    m_progressPath = indexedPath("Race/Car%d/Progress", car);
    m_resetPath = indexedPath("Race/Car%d/ResetBeingPrinted", car);
    m_finishedPath = indexedPath("Race/Car%d/Finished", car);
    m_failedPath = indexedPath("Race/Car%d/FailedBeingPrinted", car);
    m_wrongWayPath = indexedPath("Race/Car%d/WrongWay", car);
}

void gaHudAiWrongWay::count(float progress)
{
    if (progress < m_lastProgress)
    {
        // From the floor of 1, the fiftieth falling step makes 51 and raises the warning.
        if (++m_counter > kWarnAbove)
        {
            m_warning = true;
            m_fading = false;
        }
    }
    else
    {
        // Equal progress lands here too, so a standing car is credited. From 51, ten such steps
        // leave 1, which is not yet below the floor; the eleventh ends the warning.
        m_counter -= kForwardCredit;
        if (m_counter < kCounterFloor)
        {
            m_counter = kCounterFloor;
            m_warning = false;
            m_fading = true;
        }
    }
    m_lastProgress = progress;
}

void gaHudAiWrongWay::show(enUIText& text, bool resetShown)
{
    if (resetShown)
    {
        if (m_shown)
        {
            text.clear();
            m_shown = false;
        }
        return;
    }
    if (m_warning)
    {
        m_alpha = std::min(m_alpha + kHudAiWrongWayFadeStep, 1.0f);
        text.setAlpha(m_alpha);
        if (!m_shown)
        {
            text.setTextNo(kWrongWayText);
            m_shown = true;
        }
        return;
    }
    if (!m_fading)
        return;
    m_alpha -= kHudAiWrongWayFadeStep;
    if (m_alpha < 0.0f)
    {
        m_alpha = 0.0f;
        if (m_shown)
        {
            text.clear();
            m_shown = false;
        }
        return;
    }
    text.setAlpha(m_alpha);
}

void gaHudAiWrongWay::update(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    count(broker.getFloat(m_progressPath));
    const bool resetShown = broker.getBool(m_resetPath);
    if (resetShown || broker.getBool(m_finishedPath) || broker.getBool(m_failedPath))
    {
        // Alpha 0 with fading on sends the next fade step negative, so show() clears the text in
        // this same update instead of fading it out.
        m_counter = kCounterFloor;
        m_alpha = 0.0f;
        m_warning = false;
        m_fading = true;
    }
    if (enUIText* text = textOf(entity))
        show(*text, resetShown);
    broker.setBool(m_wrongWayPath, m_shown);
}
