/*
 * Reduces the state of one joystick to a single menu code per update and publishes it through the
 * shared broker access. start picks the pad and derives the button numbers, so the parameters must
 * have been read before it runs. update then works from those results and the released flag it
 * carries from one call to the next.
 */
#include "behaviours/ui/enUIPCDualShockInputs.h"

#include "behaviours/ui/enUIBrokerAccess.h"
#include "core/services/enInputDevices.h"
#include "core/services/enJoystick.h"
#include "core/broker/enParamNode.h"
#include "core/xml/enXmlElement.h"

namespace
{
constexpr const char* kButtonConfigKey = "Button Config";
constexpr int kPadButtons = 16;
constexpr int kMinPadAxes = 2;
constexpr float kStickThreshold = 0.5f;
constexpr std::int32_t kAcceptButton = 2;
constexpr std::int32_t kThirdButton = 3;
}

enUIPCDualShockInputs::enUIPCDualShockInputs() : enAI(enName(kClassName))
{
    enUIBrokerAccess::instance().setControl(0);
}

std::unique_ptr<enAI> enUIPCDualShockInputs::create() const
{
    return std::make_unique<enUIPCDualShockInputs>();
}

std::unique_ptr<enXmlElement> enUIPCDualShockInputs::writeParams() const
{
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setInt(kButtonConfigKey, 0);
    return element;
}

void enUIPCDualShockInputs::readParams(enEntity*, const enXmlElement& params)
{
    enParamNode(&params).getInt(kButtonConfigKey, m_buttonConfig);
}

void enUIPCDualShockInputs::start(enEntity&)
{
    enUIBrokerAccess::instance().setDevice(enUIBrokerAccess::kPadDevice);
    enInputDevices& devices = enInputDevices::instance();
    // Forgotten first, so a restart that finds no matching pad does not go on using an old index.
    m_padIndex = -1;
    for (int i = 0; i < devices.getJoystickCount(); ++i)
    {
        enJoystick& pad = devices.getJoystick(i);
        // The button count must match exactly while extra axes are accepted; the first match in
        // the list is taken.
        if (pad.getButtonCount() == kPadButtons && pad.getAxisCount() >= kMinPadAxes)
        {
            m_padIndex = i;
            break;
        }
    }
    m_buttonsAssigned = m_buttonConfig == 0 || m_buttonConfig == 1;
    if (m_buttonsAssigned)
    {
        m_acceptButton = kAcceptButton;
        // The configuration value is itself the button number: 0 makes button 0 the back button, 1
        // makes it button 1. Neither collides with accept (2) or the third button (3).
        m_backButton = m_buttonConfig;
        m_thirdButton = kThirdButton;
    }
}

void enUIPCDualShockInputs::update(enEntity&)
{
    enUIBrokerAccess& ui = enUIBrokerAccess::instance();
    // A configuration other than 0 or 1 names no buttons: the pad stays unused.
    if (ui.editorsOpen() || m_padIndex < 0 || !m_buttonsAssigned)
        return;
    enJoystick& pad = enInputDevices::instance().getJoystick(m_padIndex);
    const float x = pad.getAxis(0);
    const float y = pad.getAxis(1);
    std::int32_t input = 0;
    // One code wins: vertical before horizontal, the stick before the buttons. A stick at x 0.9
    // and y 0.6 gives 1, and a deflection of exactly 0.5 counts as neutral.
    if (y < -kStickThreshold)
        input = 7;
    else if (y > kStickThreshold)
        input = 1;
    else if (x < -kStickThreshold)
        input = 2;
    else if (x > kStickThreshold)
        input = 3;
    else if (pad.isButtonHeld(m_acceptButton))
        input = 4;
    else if (pad.isButtonHeld(m_backButton))
        input = 5;
    else if (pad.isButtonHeld(m_thirdButton))
        input = 6;
    // An event needs a neutral update before it. Accept held for three updates after neutral
    // publishes events 4, 0, 0 with 4 as the held code each time; rolling from up to right without
    // passing neutral gives no second event.
    const bool wasReleased = m_released;
    m_released = input == 0;
    ui.publishControl(wasReleased ? input : 0, enUIBrokerAccess::kPadDevice, input);
}
