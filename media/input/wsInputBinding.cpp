/*
 * Reads the binding of one car action from the broker and answers it from the bound joystick or
 * the installed keyboard, as an amount or as a yes or no. Both answers rest on the same two
 * readers, one for buttons and keys and one for axes, which treat a negative code or a missing
 * joystick as at rest.
 */
#include "media/input/wsInputBinding.h"

#include "core/broker/enBroker.h"
#include "core/services/enJoystick.h"
#include "media/input/wsInputKeyboard.h"

namespace
{
constexpr int kInvertedOffset = 100;
constexpr float kCommandThreshold = 0.5f;
} // namespace

wsInputBinding wsInputBinding::read(const std::string& prefix, enJoystick& joystick)
{
    enBroker& broker = enBroker::instance();
    const int type = broker.getInt(enName((prefix + "Type").c_str()));
    std::string codeName = prefix;
    if (type == kButton || type == kKey)
        codeName += "Button";
    else if (type == kAxis || type == kAxis2)
        codeName += "Axis";
    int code = broker.getInt(enName(codeName.c_str()));
    // Code 103 becomes code 3 with the inverted flag set.
    const bool inverted = code >= kInvertedOffset;
    if (inverted)
        code -= kInvertedOffset;
    return wsInputBinding(type, code, inverted, joystick);
}

bool wsInputBinding::held() const
{
    // A negative index from the broker is no button and no key.
    if (m_code < 0 || !m_joystick)
        return false;
    if (m_type == kButton)
        return m_joystick->isButtonHeld(m_code);
    // Callers handle axes first, so every type left is a key.
    return wsInputKeyboard::isInstalledKeyDown(m_code);
}

float wsInputBinding::axis() const
{
    if (m_code < 0 || !m_joystick)
        return 0.0f;
    return m_joystick->getAxis(m_code);
}

float wsInputBinding::value() const
{
    if (!isAxis())
        return held() ? 1.0f : 0.0f;
    const float v = m_inverted ? -axis() : axis();
    return v > 0.0f ? v : 0.0f;
}

bool wsInputBinding::truth() const
{
    if (!isAxis())
        return held();
    const float v = axis();
    // Both comparisons are strict: exactly 0.5 is not yet a command.
    return m_inverted ? v < -kCommandThreshold : v > kCommandThreshold;
}
