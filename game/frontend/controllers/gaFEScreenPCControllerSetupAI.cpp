/*
 * Lets the player rebind the actions of one keyboard layout or joystick, chosen by the broker
 * entry that start reads. After a one-time layout, each update either handles the menu or, while
 * m_capturing is set, advances a capture. beginCapture arms the latches and axis rest positions,
 * the scan methods record the first fresh input, applyCapture turns it into a binding, and
 * endCapture hands control back to the menu. The destructor stores the joystick's kind and saves
 * the options if something changed.
 */
#include "game/frontend/controllers/gaFEScreenPCControllerSetupAI.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/broker/enBroker.h"
#include "core/services/enInputDevices.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/en2d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/playback/enSoundManager.h"
#include "framework/scene/enGameFileManager.h"
#include "game/frontend/buttons/gaFrontendStandardButtonAI.h"
#include "game/frontend/controllers/gaOptionsFile.h"
#include "game/frontend/screens/gaFrontendSharedNames.h"
#include "game/frontend/setup/gaFrontendScreenTools.h"
#include "game/race/text/gaLocal.h"
#include "media/input/wsInputKeyboard.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace
{
constexpr const char* kControllerKey = "Frontend/ControllerSetup/Controller";
constexpr const char* kSubtitleKey = "Frontend/ControllerSetup/Subtitle";
constexpr const char* kTypeListKey = "Frontend/ControllerSetup/TypeList";
using gaFrontendSharedNames::kKindKey;
constexpr const char* kGearUpHackKey = "Frontend/ControllerSetup/GearUpHackText";
using gaFrontendSharedNames::kTextPrefix;
constexpr const char* kCharKey = "Controller/Win32/WM_CHAR";

constexpr const char* kSoundClick = "Frontend/ButtonClick";
constexpr const char* kSoundDisabled = "Frontend/ButtonDisabled";

constexpr const char* kRowPrefix = "CS_";
using gaFrontendSharedNames::kTextSuffix;
constexpr const char* kTypeEntity = "CS_Type";
constexpr const char* kTypeTextEntity = "CS_TypeText";
constexpr const char* kDefaultsEntity = "CS_Defaults";
constexpr const char* kAccelEntity = "CS_Accel";
constexpr const char* kPauseEntity = "CS_Pause";

constexpr float kRowX = 35.0f;
constexpr float kTextX = 515.0f;
constexpr float kTopY = 370.0f;
constexpr float kPCControllerSetupRowStep = 25.0f;
constexpr float kTextRaise = 7.0f;

constexpr std::int32_t kTypeButtonId = 13;
constexpr std::int32_t kDefaultsButtonId = 14;
constexpr std::int32_t kPauseButtonId = 12;
constexpr std::int32_t kBrakeButtonId = 2;
constexpr std::int32_t kPauseUp = 11;
constexpr std::int32_t kOptionsScreen = 37;
constexpr std::int32_t kLastKind = 2;
constexpr std::size_t kSubtitleLimit = 30;
constexpr std::size_t kSubtitleKeep = 28;
constexpr float kAxisThreshold = 0.5f;
// applyCapture lowers the count before testing it, starting in the step that caught the key. It
// therefore waits at 2, 1 and 0, and at -1, in the fourth step, binds the key without a character.
constexpr std::int32_t kKeyCountdown = 3;
constexpr std::int32_t kEscape = 0x01;
constexpr std::int32_t kF8 = 0x42;

using gaFrontendSharedNames::kLayoutNames;
constexpr int kPCControllerSetupSetupTexts = 87;
constexpr int kGearUpVariant = 5;
constexpr int kHoldGearVariant = 7;
constexpr int kPressKeyVariant = 14;
constexpr int kMoveControllerVariant = 15;
constexpr int kNoLongerBoundVariant = 18;
constexpr int kKindNames = 89;

using gaFrontendScreenTools::text;

void play(const char* sound) { enSoundManager::instance().playSound(enName(sound)); }

enEntity* findEntity(const std::string& name) { return enEntityManager::instance().findEntity(enName(name.c_str())); }

gaFrontendStandardButtonAI* buttonOf(const char* name)
{
    enEntity* entity = findEntity(name);
    return entity != nullptr ? dynamic_cast<gaFrontendStandardButtonAI*>(entity->getAI(2)) : nullptr;
}


void hide(const char* name)
{
    enEntity* entity = findEntity(name);
    // Clears just the visible bit and keeps the other flags. The cast is needed because the bit
    // operations work on int.
    if (entity != nullptr && entity->get2d() != nullptr)
        entity->get2d()->flags = static_cast<std::uint8_t>(entity->get2d()->flags & ~en2d::kVisible);
}

void navigate(const char* name, std::int32_t up, std::int32_t down)
{
    if (gaFrontendStandardButtonAI* button = buttonOf(name))
        button->setNavigation(up, 0, down, 0);
}
} // namespace

// Keys start out latched, so one still held from the previous screen does not count until it has
// been released.
gaFEScreenPCControllerSetupAI::gaFEScreenPCControllerSetupAI() : enAI(enName(kClassName)) { m_keyLatches.fill(true); }

gaFEScreenPCControllerSetupAI::~gaFEScreenPCControllerSetupAI()
{
    if (m_started)
    {
        // Storing a joystick's kind marks it changed, so a joystick is always saved.
        storeJoystickType();
        if (m_changed)
            saveOptionsFile();
    }
}

std::unique_ptr<enAI> gaFEScreenPCControllerSetupAI::create() const
{
    return std::make_unique<gaFEScreenPCControllerSetupAI>();
}

std::unique_ptr<enXmlElement> gaFEScreenPCControllerSetupAI::writeParams() const { return nullptr; }

// Gives nullptr for a keyboard layout and for an index that is no longer connected, such as 1 when
// only one joystick is left. Callers that use the result have to test it.
enJoystick* gaFEScreenPCControllerSetupAI::joystick() const
{
    if (isKeyboard() || m_controllerValue >= enInputDevices::instance().getJoystickCount())
        return nullptr;
    return &enInputDevices::instance().getJoystick(m_controllerValue);
}

void gaFEScreenPCControllerSetupAI::start(enEntity&)
{
    m_controllerValue = enBroker::instance().getInt(enName(kControllerKey));
    clearNotice();
    refreshTexts();
    m_controller = std::make_unique<gaFrontendScreenController>(kScreenId);
    if (enUIBrokerAccess::instance().getActive() == -1)
        enUIBrokerAccess::instance().setActive(1);
    if (!isKeyboard())
    {
        if (enJoystick* device = joystick())
        {
            // The max keeps a negative count from turning into a huge size. The arrays are sized
            // only here, so the scans limit themselves to the smaller of the array size and the
            // device's current count.
            m_buttonLatches.assign(static_cast<std::size_t>(std::max(device->getButtonCount(), 0)), 0);
            m_axisRest.assign(static_cast<std::size_t>(std::max(device->getAxisCount(), 0)), 0.0f);
        }
        enStringList kinds;
        for (int kind = 0; kind <= kLastKind; ++kind)
            kinds.emplace_back(text(kKindNames, kind).c_str());
        enBroker::instance().setStringList(enName(kTypeListKey), std::move(kinds));
        // The kind is an index into the list of three names above, so a stored value outside 0 to
        // 2 is pulled to the nearest end.
        const std::int32_t kind = std::clamp(loadJoystickType(), 0, kLastKind);
        enBroker::instance().setInt(enName(kKindKey), kind);
        enBroker::instance().setLevel(enName(kKindKey), 0);
    }
    m_started = true;
    enBroker::instance().setStringText(kGearUpHackKey,
                           (text(kPCControllerSetupSetupTexts, kGearUpVariant) + "/" + text(kPCControllerSetupSetupTexts, kHoldGearVariant)).c_str());
}

void gaFEScreenPCControllerSetupAI::update(enEntity&)
{
    if (!m_controller)
        return;
    if (m_firstUpdate)
    {
        layout();
        showSubtitle();
        m_firstUpdate = false;
    }
    m_controller->tick();
    if (m_controller->changePending())
        return;
    // The menu is not processed during a capture, so the input being bound cannot also press a
    // button or leave the screen.
    if (m_capturing)
        captureStep();
    else
        handleMenu();
}

void gaFEScreenPCControllerSetupAI::layout()
{
    for (int k = 0; k < kActionCount; ++k)
    {
        const std::string row = std::string(kRowPrefix) + kActions[static_cast<std::size_t>(k)];
        // Rows run downwards from 370 in steps of 25: row 0 is at 370, row 1 at 345, row 3 at 295.
        // A row's text sits 7 above its button, so at 377 for row 0.
        const float y = kTopY - kPCControllerSetupRowStep * static_cast<float>(k);
        gaFrontendScreenTools::place2d(row, kRowX, y);
        gaFrontendScreenTools::place2d(row + kTextSuffix, kTextX, y + kTextRaise);
    }
    if (isKeyboard())
    {
        // A keyboard layout has no kind to choose, so moving down from the pause row and up from
        // the accelerator row both lead to the defaults button. For a joystick the type button
        // takes that place and the defaults button is hidden.
        hide(kTypeEntity);
        hide(kTypeTextEntity);
        navigate(kPauseEntity, kPauseUp, kDefaultsButtonId);
        navigate(kAccelEntity, kDefaultsButtonId, kBrakeButtonId);
        return;
    }
    if (gaFrontendStandardButtonAI* defaults = buttonOf(kDefaultsEntity))
        defaults->setVisible(false);
    navigate(kPauseEntity, kPauseUp, kTypeButtonId);
    navigate(kAccelEntity, kTypeButtonId, kBrakeButtonId);
}

void gaFEScreenPCControllerSetupAI::showSubtitle()
{
    std::string subtitle;
    // The layouts -2 and -1 become text variants 1 and 2, the same names the options screen puts
    // first in its device lists.
    if (isKeyboard())
        subtitle = text(kLayoutNames, m_controllerValue + 3);
    else
    {
        const char* name = enInputDevices::instance().getJoystick(m_controllerValue).getName();
        subtitle = name != nullptr ? name : "";
        for (char& c : subtitle)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (subtitle.size() > kSubtitleLimit)
            subtitle = subtitle.substr(0, kSubtitleKeep) + "...";
    }
    enBroker::instance().setStringText(kSubtitleKey, subtitle.c_str());
}

void gaFEScreenPCControllerSetupAI::handleMenu()
{
    // endCapture only notes which button to return to. The selection comes back here, in the next
    // update and before process, which needs an active button again.
    if (m_restoreActive >= 0)
    {
        enUIBrokerAccess::instance().setActive(m_restoreActive);
        m_restoreActive = -1;
    }
    const std::int32_t result = m_controller->process(true);
    // Button ids count from 1 and the actions from 0, so id 1 captures kActions[0] and id 12
    // kActions[11].
    if (result >= 1 && result <= kPauseButtonId)
        beginCapture(kActions[static_cast<std::size_t>(result - 1)]);
    else if (result == kDefaultsButtonId)
        loadDefaults();
    else if (result == gaFrontendScreenController::kBack)
        m_controller->requestChange(kOptionsScreen);
}

void gaFEScreenPCControllerSetupAI::loadDefaults()
{
    if (!isKeyboard())
        return;
    // Layout -2 loads Keyboard1Defaults and layout -1 Keyboard2Defaults.
    const std::string name = "Keyboard" + std::to_string(m_controllerValue + 3) + "Defaults";
    enGameFileManager::instance().addSaveGroup(enName(name.c_str()), false, true);
    // The defaults replace the layout's bindings, so they are the options to keep.
    m_changed = true;
    refreshTexts();
}

// kLabelVariants runs parallel to kActions, so both must keep the same order. An action that is
// not in the table leaves the notice as it was.
void gaFEScreenPCControllerSetupAI::noteUnbound(const std::string& action) const
{
    for (std::size_t k = 0; k < kActions.size(); ++k)
        if (action == kActions[k])
            enBroker::instance().setStringText(kNoticeKey,
                                   (text(kPCControllerSetupSetupTexts, kLabelVariants[k]) + " - " + text(kPCControllerSetupSetupTexts, kNoLongerBoundVariant)).c_str());
}

void gaFEScreenPCControllerSetupAI::clearNotice()
{
    enBroker::instance().setStringText(kNoticeKey, "");
}

void gaFEScreenPCControllerSetupAI::beginCapture(const std::string& action)
{
    // Drops a character left over from earlier typing, which applyCapture would otherwise take for
    // the new key's.
    enBroker::instance().setInt(enName(kCharKey), -1);
    m_captureAction = action;
    m_capturing = true;
    // Must be read before the next line sets the active id to 0, or there would be no button to
    // return to.
    m_savedActive = enUIBrokerAccess::instance().getActive();
    enUIBrokerAccess::instance().setActive(0);
    // The key or button that started the capture is usually still down. Latching all of them means
    // an input must be seen released before it can be bound.
    m_keyLatches.fill(true);
    int prompt = kPressKeyVariant;
    if (!isKeyboard())
    {
        std::fill(m_buttonLatches.begin(), m_buttonLatches.end(), 1);
        // Movement is measured from where each axis stands now, not from zero. An axis that rests
        // at 1.0 counts only once it falls below 0.5, so a pedal or trigger is not captured
        // untouched.
        if (enJoystick* device = joystick())
            for (std::size_t i = 0; i < m_axisRest.size(); ++i)
                m_axisRest[i] = device->getAxis(static_cast<int>(i));
        prompt = kMoveControllerVariant;
    }
    enBroker::instance().setStringText((kTextPrefix + action).c_str(), text(kPCControllerSetupSetupTexts, prompt).c_str());
    m_capturedButton = -1;
    m_capturedAxis = -1;
    m_countdown = -1;
    m_capturedKey = -1;
    enBroker::instance().setInt(enName(kCharKey), -1);
}

void gaFEScreenPCControllerSetupAI::captureStep()
{
    if (!isKeyboard())
    {
        scanJoystick();
        // Escape on a joystick ended the capture already.
        if (!m_capturing)
            return;
    }
    scanKeyboard();
    applyCapture();
}

void gaFEScreenPCControllerSetupAI::scanJoystick()
{
    enJoystick* device = joystick();
    if (device == nullptr)
        return;
    wsInputKeyboard* keyboard = wsInputKeyboard::installed();
    // Escape is tested before the scans, so it removes the action's button and ends the capture
    // even if a button is pressed in the same step.
    if (keyboard != nullptr && keyboard->isKeyPressed(kEscape))
    {
        setJoystickButton(m_captureAction, -1, false);
        endCapture();
        play(kSoundDisabled);
        return;
    }
    scanButtons(*device);
    scanAxes(*device);
}

void gaFEScreenPCControllerSetupAI::scanButtons(enJoystick& device)
{
    const int count = std::min(device.getButtonCount(), static_cast<int>(m_buttonLatches.size()));
    // The scan runs from the highest number down, so of two buttons pressed in the same step the
    // higher one is taken.
    for (int b = count - 1; b >= 0; --b)
    {
        std::uint8_t& latch = m_buttonLatches[static_cast<std::size_t>(b)];
        if (!device.isButtonHeld(b))
        {
            latch = 0;
            continue;
        }
        if (latch == 0 && m_capturedButton < 0)
        {
            play(kSoundClick);
            m_capturedButton = b;
            m_countdown = 0;
            return;
        }
    }
}

void gaFEScreenPCControllerSetupAI::scanAxes(enJoystick& device)
{
    const int count = std::min(device.getAxisCount(), static_cast<int>(m_axisRest.size()));
    for (int i = count - 1; i >= 0; --i)
    {
        const float rest = m_axisRest[static_cast<std::size_t>(i)];
        const float x = device.getAxis(i);
        // With a rest of 0.0, a reading of -0.75 is far enough away and lies below the rest, so
        // axis 2 is recorded as 2 + kNegativeAxis. A reading of 0.75 would be recorded as plain 2.
        if (m_capturedAxis < 0 && std::fabs(x - rest) > kAxisThreshold)
        {
            play(kSoundClick);
            m_capturedAxis = x >= rest ? i : i + kNegativeAxis;
            m_countdown = 0;
            return;
        }
    }
}

void gaFEScreenPCControllerSetupAI::scanKeyboard()
{
    wsInputKeyboard* keyboard = wsInputKeyboard::installed();
    // Once a key is caught the scan stops, so a second key cannot replace it while its character
    // is awaited.
    if (keyboard == nullptr || m_capturedKey >= 0)
        return;
    for (int j = kKeyCount - 1; j >= 0; --j)
    {
        const auto entry = static_cast<std::size_t>(j);
        const std::int32_t code = kKeyTable[entry];
        if (!keyboard->isKeyDown(code))
        {
            m_keyLatches[entry] = false;
            continue;
        }
        if (m_keyLatches[entry])
            continue;
        if (code == kF8)
        {
            // F8 is kept for the game itself and cannot be bound.
            play(kSoundDisabled);
            // Latched by hand so that holding F8 plays the sound once and not in each step. The
            // capture itself goes on.
            m_keyLatches[entry] = true;
            return;
        }
        play(code == kEscape ? kSoundDisabled : kSoundClick);
        m_countdown = kKeyCountdown;
        m_capturedKey = code;
        return;
    }
}

void gaFEScreenPCControllerSetupAI::applyCapture()
{
    // A key is looked at before a button and a button before an axis, so one step applies only one
    // kind of input.
    if (m_capturedKey >= 0)
    {
        int ch = enBroker::instance().getInt(enName(kCharKey)) & 0xFF;
        const bool got = ch != kNoChar;
        // A character that has arrived but cannot be bound ends the wait as well; the key is then
        // bound without one.
        if (got && !isBindableChar(ch))
            ch = kNoChar;
        --m_countdown;
        if (m_countdown < 0)
            ch = kNoChar;
        else if (!got)
            return; // the window's character for the key may still come
        // Escape takes the same wait as other keys, but then clears the action's binding instead
        // of becoming one.
        if (m_capturedKey == kEscape)
            setKeyBinding(m_captureAction, -1, kNoChar, false);
        else
            setKeyBinding(m_captureAction, m_capturedKey, ch, true);
        endCapture();
        return;
    }
    if (m_capturedButton >= 0)
    {
        setJoystickButton(m_captureAction, m_capturedButton, true);
        refreshTexts();
        endCapture();
        return;
    }
    if (m_capturedAxis >= 0)
    {
        const std::int32_t axis = m_capturedAxis;
        setJoystickAxis(m_captureAction, axis);
        refreshTexts();
        // Steering is one axis: its other direction turns the other way.
        const std::int32_t opposite = axis < kNegativeAxis ? axis + kNegativeAxis : axis - kNegativeAxis;
        // If TurnLeft is given axis 0, TurnRight gets 0 + kNegativeAxis; if it is given 0 +
        // kNegativeAxis, TurnRight gets 0. Other actions bind a single direction.
        if (m_captureAction == "TurnLeft")
            setJoystickAxis("TurnRight", opposite);
        else if (m_captureAction == "TurnRight")
            setJoystickAxis("TurnLeft", opposite);
        endCapture();
    }
}

void gaFEScreenPCControllerSetupAI::endCapture()
{
    m_capturing = false;
    // The action's text still shows the prompt from beginCapture, so the texts are refreshed even
    // when the binding was removed.
    refreshTexts();
    // Only a request: the active id stays 0 until handleMenu acts on it in the next update.
    m_restoreActive = m_savedActive;
}
