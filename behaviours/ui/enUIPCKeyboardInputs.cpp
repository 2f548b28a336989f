/*
 * Polls a fixed list of keys and publishes one menu code per update through the shared broker
 * access. The event code is set just on the first update of a press, the held code for as long as
 * a key is down. The released flag links one update to the next, and it starts false so that a key
 * already down at the beginning is no press.
 */
#include "behaviours/ui/enUIPCKeyboardInputs.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/services/enInputDevices.h"
#include "core/services/enKeyboard.h"

#include <array>
#include <utility>

namespace
{
using HeldQuery = bool (enKeyboard::*)();

// First match wins. No key gives the pad's third button (6).
constexpr std::array<std::pair<HeldQuery, std::int32_t>, 7> kKeys{{
    {&enKeyboard::isUpHeld, 7},
    {&enKeyboard::isDownHeld, 1},
    {&enKeyboard::isLeftHeld, 2},
    {&enKeyboard::isRightHeld, 3},
    {&enKeyboard::isSpaceHeld, 4},
    {&enKeyboard::isReturnHeld, 4},
    {&enKeyboard::isEscapeHeld, 5},
}};
}

enUIPCKeyboardInputs::enUIPCKeyboardInputs() : enAI(enName(kClassName))
{
    enUIBrokerAccess::instance().setControl(0);
}

std::unique_ptr<enAI> enUIPCKeyboardInputs::create() const
{
    return std::make_unique<enUIPCKeyboardInputs>();
}

void enUIPCKeyboardInputs::start(enEntity&)
{
    enUIBrokerAccess::instance().setDevice(enUIBrokerAccess::kKeyboardDevice);
}

void enUIPCKeyboardInputs::update(enEntity&)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    if (ui.editorsOpen())
        return;
    const bool wasReleased = m_released;
    m_released = false;
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    std::int32_t code = 0;
    std::int32_t heldCode = 0;
    for (const auto& [held, keyCode] : kKeys)
    {
        if ((keyboard.*held)())
        {
            heldCode = keyCode;
            // Going from Right to Right plus Up changes the held code from 3 to 7 but gives no
            // event, since the keys were not all up in between.
            code = wasReleased ? keyCode : 0;
            break;
        }
    }
    if (heldCode == 0)
        m_released = true;
    ui.publishControl(code, enUIBrokerAccess::kKeyboardDevice, heldCode);
}
