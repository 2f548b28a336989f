/*
 * Turns the UI event of a step into a result code for the owning screen and carries out its
 * changes of screen. The constructor restores the remembered control; after that, tick arms the
 * controller and performs a waiting change, while process only reads the event and answers. A
 * request waits in m_pending until the next tick, so nothing is killed or loaded in the middle of
 * the caller's work. The UI state is shared through the broker, and a select or back counts only
 * after a tick has seen a step without either.
 */
#include "game/frontend/screens/gaFrontendScreenController.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "framework/entities/enEntityManager.h"
#include "framework/playback/enSoundManager.h"
#include "framework/scene/enSceneManager.h"
#include "game/frontend/screens/gaFrontendScreenNames.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/race/data/gaFrontendSettings.h"

#include <cstdio>

namespace
{
using gaFrontendSharedNames::kEnabledPath;
constexpr const char* kChangeToPath = "UI/ChangeTo";
constexpr const char* kLastActiveFormat = "Frontend/LastActive/%d";
using gaFrontendSharedNames::kGlobalLevel;
using gaFrontendSharedNames::kScreenGroup;
constexpr const char* kRootEntity = "Frontend";
using gaFrontendSharedNames::kRootSlot;

constexpr const char* kSoundScreenPositive = "Frontend/ScreenPositive";
constexpr const char* kSoundButtonPositive = "Frontend/ButtonPositive";
constexpr const char* kSoundButtonDisabled = "Frontend/ButtonDisabled";
constexpr const char* kSoundButtonNegative = "Frontend/ButtonNegative";

enName lastActiveKey(std::int32_t screen)
{
    // The fixed part takes 20 characters and the longest 32-bit number 11, so with the end mark 32
    // of the 48 are used at most.
    char key[48];
    std::snprintf(key, sizeof key, kLastActiveFormat, static_cast<int>(screen));
    return enName(key);
}

void play(bool playSounds, const char* sound)
{
    if (playSounds)
        enSoundManager::instance().playSound(enName(sound));
}

void zeroAtGlobalLevel(enName path)
{
    enBroker& broker = enBroker::instance();
    broker.setInt(path, 0);
    broker.setLevel(path, kGlobalLevel);
}
} // namespace

gaFrontendScreenController::gaFrontendScreenController(std::int32_t screen) : m_screen(screen)
{
    gaFrontendSettings::instance().setShowEffects(true);
    enBroker& broker = enBroker::instance();
    const enName key = lastActiveKey(screen);
    // After a back the remembered value is itself -1, so the screen then opens with no control
    // chosen, as on a first visit.
    setActiveControl(broker.isDefined(key) ? broker.getInt(key) : kNothing);
}

std::int32_t gaFrontendScreenController::process(bool playSounds)
{
    enBroker& broker = enBroker::instance();
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    const std::int32_t active = ui.getActive();
    const std::int32_t event = ui.getControl();
    const bool enabled = broker.getBool(enName(kEnabledPath));
    switch (event)
    {
    case kEventDown: return kDown;
    case kEventLeft: return kLeft;
    case kEventRight: return kRight;
    case kEventUp: return kUp;
    case kEventLeftHeld: return kLeftHeld;
    case kEventRightHeld: return kRightHeld;
    case kEventSelect:
    {
        if (!m_armed)
            return kNothing;
        // Both 0, which a change of screen leaves behind, and -1 mean that no control is chosen.
        // Neither could be returned as an id, since ids are positive results.
        if (active == 0 || active == kNothing)
        {
            play(playSounds, kSoundScreenPositive);
            return kSelectNoControl;
        }
        // An enabled flag that was never written reads as false, so such a control counts as
        // disabled.
        if (!enabled)
        {
            play(playSounds, kSoundButtonDisabled);
            return kNothing;
        }
        const enName key = lastActiveKey(m_screen);
        broker.setInt(key, active);
        broker.setLevel(key, kGlobalLevel);
        play(playSounds, kSoundButtonPositive);
        return active;
    }
    case kEventBack:
        if (!m_armed)
            return kNothing;
        // Back forgets the control, so the next visit starts afresh. Only the value is written;
        // the key's level stays as it was.
        broker.setInt(lastActiveKey(m_screen), kNothing);
        play(playSounds, kSoundButtonNegative);
        return kBack;
    default: return kNothing;
    }
}

void gaFrontendScreenController::requestChange(std::int32_t screen)
{
    // The effects stay off from the request until the next screen's controller is constructed and
    // turns them on again.
    gaFrontendSettings::instance().setShowEffects(false);
    m_pending = screen;
}

void gaFrontendScreenController::setActiveControl(std::int32_t control)
{
    enUIBrokerAccess::instance().setActive(control);
}

void gaFrontendScreenController::tick()
{
    const std::int32_t event = enUIBrokerAccess::instance().getControl();
    // Once set, the flag stays set for the controller's life; later selects don't disarm it.
    if (event != kEventSelect && event != kEventBack)
        m_armed = true;
    if (changePending())
        performChange();
}

void gaFrontendScreenController::performChange()
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    // The UI values are cleared before the new scene is asked for, so the old select can't act on
    // the next screen.
    zeroAtGlobalLevel(enName(kChangeToPath));
    zeroAtGlobalLevel(ui.activeKey());
    zeroAtGlobalLevel(ui.controlKey());
    zeroAtGlobalLevel(ui.lastControlKey());

    enEntityManager& entities = enEntityManager::instance();
    // The owning screen is normally in this group too. This controller must still exist
    // afterwards, since m_pending is read and reset below.
    entities.killGroup(kScreenGroup);
    const enEntity* root = entities.findEntity(enName(kRootEntity));
    // Without the root or its behaviour no scene is loaded, but the old screen is already killed
    // and the request is still dropped.
    if (root != nullptr && root->getAI(kRootSlot) != nullptr)
        enSceneManager::instance().loadScene(enName(gaFrontendScreenNames::scenePath(*m_pending).c_str()), false, true);
    m_pending.reset();
}
