/*
 * Shows a pulsing message while the car is being reset, with a minimum showing time kept by
 * m_hold. m_flash is both the pulse counter and the on/off state, 0 meaning hidden. The shown flag
 * is published before the text is looked up, so other widgets get it even if there is no text.
 */
#include "game/race/hud/gaHudResetAi.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr std::int32_t kRecoveryText = 211;
constexpr std::int32_t kRecoveryVariant = 11;
constexpr std::int32_t kHoldSteps = 30;
constexpr std::int32_t kFlashPeriod = 15;
constexpr std::int32_t kFlashHalf = 7;
}

void gaHudResetAi::start(enEntity& entity)
{
    applyVisibility(entity);
    const std::int32_t car = hudCar();
    m_resettingPath = indexedPath("Race/Car%d/Resetting", car);
    m_failedPath = indexedPath("Race/Car%d/FailedBeingPrinted", car);
    m_shownPath = indexedPath("Race/Car%d/ResetBeingPrinted", car);
}

void gaHudResetAi::update(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    const bool resetting = broker.getBool(m_resettingPath);
    // Loaded on the rising edge only, and counted down in the same step: a reset lasting one step
    // shows for 29 steps in all.
    if (resetting && !m_wasResetting)
        m_hold = kHoldSteps;
    m_wasResetting = resetting;
    if (m_hold > 0)
        --m_hold;
    const bool show = (resetting || m_hold >= 1) && !broker.getBool(m_failedPath);
    broker.setBool(m_shownPath, show);
    // Starting again at 1 makes each new showing begin at the dim end of the pulse.
    if (!show)
        m_flash = 0;
    else if (m_flash == 0)
        m_flash = 1;

    enUIText* text = textOf(entity);
    if (text == nullptr)
        return;
    if (m_flash > 0)
    {
        // Alpha climbs in sevenths to 1 at k = 7 and falls back to 0 at k = 14; k = 0 is dark as
        // well.
        const std::int32_t k = m_flash % kFlashPeriod;
        const float alpha = k < kFlashHalf ? static_cast<float>(k) / kFlashHalf
                                           : 1.0f - static_cast<float>(k - kFlashHalf) / kFlashHalf;
        text->setAlpha(alpha);
        if (!m_shown)
        {
            text->setTextNoAndIndex(kRecoveryText, kRecoveryVariant);
            m_shown = true;
        }
        ++m_flash;
    }
    else if (m_shown)
    {
        text->clear();
        m_shown = false;
    }
}
