/*
 * Hands out the current keyboard and joysticks by reference, falling back on do-nothing devices
 * held as members. Installed devices are only borrowed, so they must be replaced or reset away
 * before they are destroyed.
 */
#include "core/services/enInputDevices.h"

enInputDevices& enInputDevices::instance()
{
    // Never destroyed: devices may ask for it during program exit.
    static enInputDevices* devices = new enInputDevices;
    return *devices;
}

void enInputDevices::setKeyboard(enKeyboard* keyboard)
{
    m_keyboard = keyboard ? keyboard : &m_nullKeyboard;
}

bool enInputDevices::addJoystick(enJoystick* joystick)
{
    if (!joystick || getJoystickCount() >= kMaxJoysticks)
        return false;
    m_joysticks.push_back(joystick);
    return true;
}

enJoystick& enInputDevices::getJoystick(int index)
{
    if (index < 0 || index >= getJoystickCount())
        return m_nullJoystick;
    return *m_joysticks[static_cast<std::size_t>(index)];
}

void enInputDevices::reset()
{
    m_keyboard = &m_nullKeyboard;
    // Only the pointers go; the joystick objects are not deleted.
    m_joysticks.clear();
}
