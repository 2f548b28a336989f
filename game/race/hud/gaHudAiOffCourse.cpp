/*
 * Resolves the four race paths of its car once at start, then moves a single alpha towards 1 or 0
 * on each update. The text number is set once as well, so update() touches nothing but the alpha.
 */
#include "game/race/hud/gaHudAiOffCourse.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kOffCourseText = 203;
constexpr std::int32_t kOffCourseState = 1;
constexpr float kFadeInStep = 0.07f;
constexpr float kFadeOutStep = 0.035f;
}

void gaHudAiOffCourse::start(enEntity& entity)
{
    applyVisibility(entity);
    const std::int32_t car = hudCar();
    m_limitPath = indexedPath("Race/Car%d/LimitState", car);
    m_resettingPath = indexedPath("Race/Car%d/Resetting", car);
    m_failedPath = indexedPath("Race/Car%d/FailedBeingPrinted", car);
    m_finishedPath = indexedPath("Race/Car%d/Finished", car);
    m_alpha = 0.0f;
    if (enUIText* text = textOf(entity))
    {
        text->setTextNo(kOffCourseText);
        text->setAlpha(m_alpha);
    }
}

void gaHudAiOffCourse::update(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    const bool shown = broker.getInt(m_limitPath) == kOffCourseState && !broker.getBool(m_resettingPath) &&
                       !broker.getBool(m_failedPath) && !broker.getBool(m_finishedPath);
    // The steps count updates, not seconds: 0.07 takes the text from 0 to full in 15 updates,
    // 0.035 takes it back in 29. A condition that flips midway turns the fade round from the
    // present alpha, without a jump.
    m_alpha = std::clamp(m_alpha + (shown ? kFadeInStep : -kFadeOutStep), 0.0f, 1.0f);
    if (enUIText* text = textOf(entity))
        text->setAlpha(m_alpha);
}
