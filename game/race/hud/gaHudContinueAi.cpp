/*
 * Polls the race state of the HUD's car and keeps the prompt cleared until that state is
 * kFinished, then redraws it on each update with a slowly rising alpha.
 */
#include "game/race/hud/gaHudContinueAi.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"
#include "game/race/control/gaRaceStateRules.h"


namespace
{
constexpr std::int32_t kPromptText = 60;
constexpr std::int32_t kPromptVariant = 4;
constexpr float kHudContinueAiFadeInStep = 0.008f;
constexpr float kPromptGrey = 0.9f;
}

void gaHudContinueAi::start(enEntity& entity)
{
    applyVisibility(entity);
    m_raceStatePath = indexedPath("Race/Car%d/RaceState", hudCar());
    m_alpha = 0.0f;
    m_showing = false;
    if (enUIText* text = textOf(entity))
        text->clear();
}

void gaHudContinueAi::update(enEntity& entity)
{
    enUIText* text = textOf(entity);
    if (enBroker::instance().getInt(m_raceStatePath) != gaRaceStateRules::kFinished)
    {
        m_showing = false;
        if (text != nullptr)
            text->clear();
        return;
    }
    // The first finished step draws at alpha 0, and about 125 more at 0.008 each reach full
    // strength. The fade advances even when the entity has no text.
    raiseShownAlpha(m_showing, m_alpha, kHudContinueAiFadeInStep);
    if (text != nullptr)
    {
        text->setTextNoAndIndex(kPromptText, kPromptVariant);
        text->setColourAndAlpha(kPromptGrey, kPromptGrey, kPromptGrey, m_alpha);
    }
}
