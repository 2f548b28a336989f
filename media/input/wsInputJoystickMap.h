#pragma once

#include "media/input/wsInputAction.h"
#include "media/input/wsInputActionMap.h"
#include "media/input/wsInputBinding.h"

class enJoystick;
class wsInputDeviceCtrl;

// One game controller of enInputDevices (the do-nothing joystick for an
// index it does not list): a binding per car action, read when made, and
// the force-feedback values passed on to the device when they change.
class wsInputJoystickMap : public wsInputActionMap
{
public:
    explicit wsInputJoystickMap(int joystickIndex);

    void readSample(wsInputCarSample& sample) override;
    void setVibration(float strength, float frequency) override;
    void setFriction(float coefficient) override;
    void setConstantForce(float magnitude) override;
    void setSpring(float coefficient) override;

    const wsInputBinding& binding(wsInputAction action) const
    {
        return m_bindings[static_cast<std::size_t>(action)];
    }

private:
    // The game controller behind the map, when it is one of ours.
    wsInputDeviceCtrl* device() const;

    int m_index;
    enJoystick* m_joystick;
    std::array<wsInputBinding, kInputActionCount> m_bindings;
    // The last force-feedback values passed on.
    float m_vibrationStrength = 0.0f;
    float m_vibrationFrequency = 1.0f; // Hz
    float m_friction = 0.0f;
    float m_constantForce = 0.0f;
    float m_spring = 0.0f;
};
