/*
 * Derives a failed state from two broker values, publishes it and fades the message in while it
 * holds. The wrong-way and recovery widgets read the published flag to hide their own texts.
 */
#include "game/race/hud/gaHudFailedAi.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"
#include "game/race/control/gaRaceStateRules.h"
#include "game/race/data/gaRaceData.h"


namespace
{
constexpr std::int32_t kFailedText = 211;
constexpr std::int32_t kFailedVariant = 1;
constexpr float kHudFailedAiFadeInStep = 0.04f;
}

void gaHudFailedAi::start(enEntity& entity)
{
    applyVisibility(entity);
    const std::int32_t car = hudCar();
    m_raceStatePath = indexedPath("Race/Car%d/RaceState", car);
    m_finishedPath = indexedPath("Race/Car%d/Finished", car);
    m_failedPath = indexedPath("Race/Car%d/FailedBeingPrinted", car);
    m_alpha = 0.0f;
    m_showing = false;
    if (enUIText* text = textOf(entity))
        text->clear();
    // With another finishing type the widget removes itself.
    if (gaRaceData::instance().getFinishingType() != kFirstFinisherEnds)
        entity.kill();
}

void gaHudFailedAi::update(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    // The race state alone is not enough, since it is also kFinished for a car that did finish;
    // the Finished flag tells the two apart.
    const bool failed = broker.getInt(m_raceStatePath) == gaRaceStateRules::kFinished && !broker.getBool(m_finishedPath);
    broker.setBool(m_failedPath, failed);
    enUIText* text = textOf(entity);
    if (!failed)
    {
        m_showing = false;
        if (text != nullptr)
            text->clear();
        return;
    }
    // Steps of 0.04 take about 25 updates to full alpha.
    raiseShownAlpha(m_showing, m_alpha, kHudFailedAiFadeInStep);
    if (text != nullptr)
    {
        text->setTextNoAndIndex(kFailedText, kFailedVariant);
        text->setAlpha(m_alpha);
    }
}
