/*
 * Seeds two broker switches once and then, on a key press, reloads the current scene. The switches
 * are flipped before the reload is asked for, so the restarted scene finds the new values.
 */
#include "framework/debug/gaQuickRestarterAI.h"

#include "core/broker/enBroker.h"
#include "core/services/enInputDevices.h"
#include "framework/scene/enSceneManager.h"

gaQuickRestarterAI::gaQuickRestarterAI() : enAI(enName(kClassName)), m_record(kRecordPath), m_playback(kPlaybackPath)
{
}

std::unique_ptr<enAI> gaQuickRestarterAI::create() const
{
    return std::make_unique<gaQuickRestarterAI>();
}

void gaQuickRestarterAI::start(enEntity&)
{
    enBroker& broker = enBroker::instance();
    // The record switch stands for both: seeding again after a restart would undo the flip made by
    // P.
    if (broker.isDefined(m_record))
        return;
    broker.setBool(m_record, true);
    broker.setBool(m_playback, false);
}

void gaQuickRestarterAI::update(enEntity&)
{
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    enSceneManager& scenes = enSceneManager::instance();
    if (keyboard.isCharPressed('p'))
    {
        enBroker& broker = enBroker::instance();
        // Each switch is negated on its own, so they stay opposite only if they started so: true
        // and false become false and true.
        broker.setBool(m_record, !broker.getBool(m_record));
        broker.setBool(m_playback, !broker.getBool(m_playback));
        scenes.loadSceneFresh(scenes.getCurrentScene());
    }
    else if (keyboard.isCharPressed('t'))
    {
        scenes.loadSceneFresh(scenes.getCurrentScene());
    }
}
