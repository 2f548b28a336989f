/*
 * Shows a text when the split number of a car rises, and drives it through fade-in, hold and
 * fade-out. Each update reads the split from the broker and passes it to the fade, which raises
 * alpha while the split is above the last one dealt with and lowers it otherwise. The hold ends by
 * recording the split, and that alone turns the fade around.
 */
#include "game/race/hud/gaHudAiCheckPoint.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"
#include "game/race/data/gaFrontendSettings.h"
#include "game/race/data/gaRaceData.h"

#include <algorithm>

namespace
{
constexpr const char* kSoundKey = "Audio Sound";
constexpr const char* kDisplayTimeKey = "Display Time";
constexpr const char* kDefaultSound = "check2";
constexpr std::int32_t kHudAiCheckPointStepsPerSecond = 30;
// A layout's hold is kept to an hour, so that it counts in steps without overflow.
constexpr std::int32_t kLongestDisplaySeconds = 3600;
constexpr float kFadeStep = 0.05f;
constexpr std::int32_t kCheckPointText = 205;
}

gaHudAiCheckPoint::gaHudAiCheckPoint() : gaHudWidget(enName(kClassName)), m_sound(kDefaultSound)
{
}

void gaHudAiCheckPoint::writeOwn(enParamNode& node) const
{
    node.setString(kSoundKey, m_sound);
    node.setInt(kDisplayTimeKey, m_displaySeconds);
}

void gaHudAiCheckPoint::readOwn(enEntity*, const enParamNode& node)
{
    node.getString(kSoundKey, m_sound);
    node.getInt(kDisplayTimeKey, m_displaySeconds);
    // At the limit the hold is 3600 * 30 = 108000 steps.
    m_displaySeconds = std::clamp(m_displaySeconds, 0, kLongestDisplaySeconds);
}

void gaHudAiCheckPoint::start(enEntity& entity)
{
    applyVisibility(entity);
    if (gaFrontendSettings::instance().getActive() && gaRaceData::instance().getRaceType() != kCheckpointRace)
        entity.kill();
    m_splitPath = indexedPath("Race/Car%d/SplitPoint", hudCar());
    m_soundPending = true;
    m_shown = false;
    m_hold = 0;
    m_alpha = 0.0f;
    // Starts below zero so that split 0 already counts as new.
    m_lastSplit = -1;
    if (enUIText* text = textOf(entity))
        text->clear();
}

void gaHudAiCheckPoint::fade(enUIText& text, std::int32_t split)
{
    if (split > m_lastSplit)
    {
        const float raised = m_alpha + kFadeStep;
        if (raised < 1.0f)
        {
            m_alpha = raised;
            text.setAlpha(m_alpha);
            // The text is set once per showing, after its alpha is already low.
            if (!m_shown)
            {
                text.setTextNo(kCheckPointText);
                m_shown = true;
            }
        }
        return;
    }
    const float lowered = m_alpha - kFadeStep;
    if (lowered <= 0.0f)
    {
        m_alpha = 0.0f;
        if (m_shown)
        {
            text.clear();
            m_shown = false;
        }
        return;
    }
    m_alpha = lowered;
    text.setAlpha(m_alpha);
}

void gaHudAiCheckPoint::update(enEntity& entity)
{
    enUIText* text = textOf(entity);
    if (text == nullptr || enBroker::instance().isEmpty(m_splitPath))
        return;
    const std::int32_t split = enBroker::instance().getInt(m_splitPath);
    fade(*text, split);
    // While another fade step would not pass 1, the text is still fading and the hold does not
    // count.
    if (m_alpha + kFadeStep <= 1.0f)
        return;
    if (++m_hold >= m_displaySeconds * kHudAiCheckPointStepsPerSecond)
    {
        // A split that rose again during the hold is covered by this showing.
        m_lastSplit = split;
        m_hold = 0;
        m_soundPending = true;
    }
    if (m_soundPending)
    {
        m_soundPending = false;
        playSound(m_sound);
    }
}
