/*
 * Reads one game controller into a car sample through configured bindings, and passes
 * force-feedback values on to it. The constructor looks up the joystick and reads a binding per
 * action; readSample then only evaluates those bindings. The force-feedback setters keep the last
 * value and reach the hardware class through a cast, doing no more than that for other kinds of
 * joystick.
 */
#include "media/input/wsInputJoystickMap.h"

#include "core/services/enInputDevices.h"
#include "media/input/wsInputDeviceCtrl.h"

#include <string>

namespace
{
// The order the bindings are read in.
constexpr std::array kReadOrder = {
    wsInputAction::fire,     wsInputAction::accelerator, wsInputAction::gearUp,     wsInputAction::gearDown,
    wsInputAction::lookBack, wsInputAction::reset,       wsInputAction::gearUp2,    wsInputAction::changeView,
    wsInputAction::brake,    wsInputAction::turnLeft,    wsInputAction::turnRight,  wsInputAction::pause,
    wsInputAction::handbrake,
};
// This compares sizes and cannot see a duplicate, so each action must be listed exactly once.
static_assert(kReadOrder.size() == static_cast<std::size_t>(wsInputAction::count));
} // namespace

wsInputJoystickMap::wsInputJoystickMap(int joystickIndex)
    : m_index(joystickIndex), m_joystick(&enInputDevices::instance().getJoystick(joystickIndex))
{
    for (wsInputAction action : kReadOrder)
    {
        // For index 0 this is "Controller/Car/Joystick0/", the action's name and a closing slash.
        const std::string prefix =
            "Controller/Car/Joystick" + std::to_string(m_index) + "/" + inputActionName(action) + "/";
        // Stored by action, not by place in the read order, because binding() indexes with the
        // enum.
        m_bindings[static_cast<std::size_t>(action)] = wsInputBinding::read(prefix, *m_joystick);
    }
}

void wsInputJoystickMap::readSample(wsInputCarSample& sample)
{
    sample.accelerator = binding(wsInputAction::accelerator).value();
    sample.brake = binding(wsInputAction::brake).value();
    sample.fire = binding(wsInputAction::fire).truth();
    sample.handbrake = binding(wsInputAction::handbrake).truth();
    sample.gearUp = binding(wsInputAction::gearUp).truth();
    sample.gearDown = binding(wsInputAction::gearDown).truth();
    sample.gearUp2 = binding(wsInputAction::gearUp2).truth();
    sample.reset = binding(wsInputAction::reset).truth();
    sample.lookBack = binding(wsInputAction::lookBack).truth();
    sample.changeView = binding(wsInputAction::changeView).truth();
    sample.pause = binding(wsInputAction::pause).truth();
    // Two one-sided bindings make one signed axis: right 0.75 and left 0.25 give 0.5, and both
    // fully on cancel to 0.
    sample.steering = binding(wsInputAction::turnRight).value() - binding(wsInputAction::turnLeft).value();
    // Needs both pedals filled in: accelerator 0.8 with brake 0.1 becomes 0 and 0.1.
    sample.brakeWins();
}

wsInputDeviceCtrl* wsInputJoystickMap::device() const
{
    // Null when the joystick is another kind of enJoystick, so each caller has to check.
    return dynamic_cast<wsInputDeviceCtrl*>(m_joystick);
}

void wsInputJoystickMap::setVibration(float strength, float frequency)
{
    if (strength == m_vibrationStrength && frequency == m_vibrationFrequency)
        return;
    m_vibrationStrength = strength;
    m_vibrationFrequency = frequency;
    if (wsInputDeviceCtrl* ctrl = device())
        ctrl->setVibration(strength, frequency);
}

void wsInputJoystickMap::setFriction(float coefficient)
{
    if (coefficient == m_friction)
        return;
    m_friction = coefficient;
    if (wsInputDeviceCtrl* ctrl = device())
        ctrl->setFriction(coefficient);
}

void wsInputJoystickMap::setConstantForce(float magnitude)
{
    if (magnitude == m_constantForce)
        return;
    m_constantForce = magnitude;
    if (wsInputDeviceCtrl* ctrl = device())
        ctrl->setConstantForce(magnitude);
}

void wsInputJoystickMap::setSpring(float coefficient)
{
    if (coefficient == m_spring)
        return;
    m_spring = coefficient;
    if (wsInputDeviceCtrl* ctrl = device())
        ctrl->setSpring(coefficient);
}
