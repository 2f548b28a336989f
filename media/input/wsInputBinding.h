#pragma once

#include <string>

class enJoystick;

// One car action bound on a game controller's set: a button (type 0), an
// axis (types 1 and 2, inverted for codes of 100 and above) or a keyboard
// key (any other type), read from "Controller/Car/Joystick%d/<action>/".
class wsInputBinding
{
public:
    static constexpr int kButton = 0;
    static constexpr int kAxis = 1;
    static constexpr int kAxis2 = 2;
    static constexpr int kKey = 3;

    wsInputBinding() = default;
    wsInputBinding(int type, int code, bool inverted, enJoystick& joystick)
        : m_type(type), m_code(code), m_inverted(inverted), m_joystick(&joystick)
    {
    }

    // The binding of the action under the prefix; an undefined one is button 0.
    static wsInputBinding read(const std::string& prefix, enJoystick& joystick);

    // As a pedal or steering value: 1 or 0 for a button or key, an axis
    // (negated when inverted) where above 0, else 0.
    float value() const;
    // As a command: a button's or key's state, an axis beyond 0.5 (below
    // -0.5 when inverted).
    bool truth() const;

    int type() const { return m_type; }
    int code() const { return m_code; }
    bool inverted() const { return m_inverted; }

private:
    bool isAxis() const { return m_type == kAxis || m_type == kAxis2; }
    bool held() const;
    float axis() const;

    int m_type = kButton;
    int m_code = 0;
    bool m_inverted = false;
    enJoystick* m_joystick = nullptr;
};
