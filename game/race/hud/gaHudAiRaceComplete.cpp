/*
 * Clears its text at start and leaves it alone until the broker has the car marked as finished.
 * From then on each update sets text 206 in the variant given by the finish type and raises the
 * alpha by 0.04, about 25 updates to full; nothing here fades it out again.
 */
#include "game/race/hud/gaHudAiRaceComplete.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"

#include <algorithm>

namespace
{
constexpr std::int32_t kCompleteText = 206;
constexpr float kHudAiRaceCompleteFadeInStep = 0.04f;
}

void gaHudAiRaceComplete::start(enEntity& entity)
{
    applyVisibility(entity);
    const std::int32_t car = hudCar();
    m_finishedPath = indexedPath("Race/Car%d/Finished", car);
    m_finishTypePath = indexedPath("Race/Car%d/FinishType", car);
    m_alpha = 0.0f;
    if (enUIText* text = textOf(entity))
        text->clear();
}

void gaHudAiRaceComplete::update(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    if (!broker.isDefined(m_finishedPath) || !broker.getBool(m_finishedPath))
        return;
    m_alpha = std::min(m_alpha + kHudAiRaceCompleteFadeInStep, 1.0f);
    if (enUIText* text = textOf(entity))
    {
        text->setTextNoAndIndex(kCompleteText, broker.getInt(m_finishTypePath));
        text->setAlpha(m_alpha);
    }
}
