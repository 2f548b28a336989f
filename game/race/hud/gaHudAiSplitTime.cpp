/*
 * Shows the car's time at the split it passed last. update() watches the split index in the broker
 * and, when it changes, builds the path for that split and car, writes the time and plays the
 * sound named in the parameters.
 */
#include "game/race/hud/gaHudAiSplitTime.h"

#include "behaviours/ui/enUIText.h"
#include "core/broker/enBroker.h"
#include "core/broker/enParamNode.h"
#include "framework/entities/enEntity.h"

namespace
{
constexpr const char* kHudAiSplitTimeSoundKey = "Audio Sound";
constexpr const char* kHudAiSplitTimeDefaultSound = "check2";
constexpr const char* kHudAiSplitTimeStartText = "00:00:00";
}

gaHudAiSplitTime::gaHudAiSplitTime() : gaHudWidget(enName(kClassName)), m_sound(kHudAiSplitTimeDefaultSound)
{
}

void gaHudAiSplitTime::writeOwn(enParamNode& node) const
{
    node.setString(kHudAiSplitTimeSoundKey, m_sound);
}

void gaHudAiSplitTime::readOwn(enEntity*, const enParamNode& node)
{
    node.getString(kHudAiSplitTimeSoundKey, m_sound);
}

void gaHudAiSplitTime::start(enEntity& entity)
{
    applyVisibility(entity);
    m_car = hudCar();
    m_splitPath = indexedPath("Race/Car%d/SplitPoint", m_car);
    // No split has been seen yet; -1 lets index 0 count as a change.
    m_lastSplit = -1;
    if (enUIText* text = textOf(entity))
        text->setText(kHudAiSplitTimeStartText);
}

void gaHudAiSplitTime::update(enEntity& entity)
{
    enBroker& broker = enBroker::instance();
    if (broker.isEmpty(m_splitPath))
        return;
    const std::int32_t split = broker.getInt(m_splitPath);
    if (split == m_lastSplit)
        return;
    // Stored before the time is shown, so each change of split writes the text and plays the sound
    // once, not on every update.
    m_lastSplit = split;
    const float time = broker.getFloat(indexedPath("Race/SplitTime%d/Car%d", split, m_car));
    if (enUIText* text = textOf(entity))
        text->setText(timeText(time).c_str());
    playSound(m_sound);
}
