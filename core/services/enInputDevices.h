#pragma once

#include "core/services/enJoystick.h"
#include "core/services/enKeyboard.h"

#include <vector>

// Where engine code finds the keyboard and the game controllers. Until the
// input layer installs its devices, and after it removes them, the holder
// answers with do-nothing devices, so no caller ever meets a null device.
// It owns none of the installed devices. Main thread only.
class enInputDevices
{
public:
    static constexpr int kMaxJoysticks = 7;

    static enInputDevices& instance();

    // Makes the keyboard current; null puts the do-nothing keyboard back.
    void setKeyboard(enKeyboard* keyboard);
    enKeyboard& getKeyboard() { return *m_keyboard; }

    // Appends the controller and answers true; false, appending nothing,
    // when kMaxJoysticks are listed already (or for a null controller).
    bool addJoystick(enJoystick* joystick);
    // The listed controller at the index, else the do-nothing joystick.
    enJoystick& getJoystick(int index);
    int getJoystickCount() const { return static_cast<int>(m_joysticks.size()); }

    // The do-nothing keyboard current again, and no controllers.
    void reset();

private:
    enKeyboard m_nullKeyboard;
    enJoystick m_nullJoystick;
    enKeyboard* m_keyboard = &m_nullKeyboard;
    std::vector<enJoystick*> m_joysticks;
};
