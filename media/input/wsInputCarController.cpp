/*
 * Turns the input of one player's devices into the fields of a car controller. The constructor
 * builds one action map per allowed device, with a response record and a last sample at the same
 * index. Each update picks the map in use, reads a sample from it, turns the sample into targets
 * and commands, moves the smoothed values towards those targets by one fixed step, writes them to
 * the car and sends force feedback to the device in use. Rates are per second and scaled by kStep,
 * so update() is meant to run once per step.
 */
#include "media/input/wsInputCarController.h"

#include "core/broker/enBroker.h"
#include "core/services/enInputDevices.h"
#include "framework/control/enController_Car.h"
#include "media/input/wsInputJoystickMap.h"
#include "media/input/wsInputKeyboardMap.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{
constexpr std::size_t kNameSize = 96;
constexpr float kAnalogLimit = 0.99f;
constexpr int kJoypadType = 1;
// Device map values from here up are game controllers: 2 is joystick 0, 3 is joystick 1.
constexpr int kFirstJoystickMap = 2;

enName formatName(const char* format, int index)
{
    // The format must take exactly one int. snprintf cuts a longer name to 95 characters and still
    // terminates it.
    char name[kNameSize];
    std::snprintf(name, sizeof(name), format, index);
    return enName(name);
}

// Moves current towards target at rise (below it) or fall (at or above it)
// per second for one step, stopping at the target.
void approach(float& current, float target, float rise, float fall)
{
    if (current >= target)
    {
        // When current equals the target, the fall is undone by the clamp below and the value
        // stays put.
        current -= fall * wsInputCarController::kStep;
        if (current < target)
            current = target;
    }
    else
    {
        current += rise * wsInputCarController::kStep;
        if (current > target)
            current = target;
    }
}

// A one-step flag: true on the step the held state goes from up to down.
bool edge(bool held, bool& was)
{
    const bool pressed = held && !was;
    // Stored on each call, so edge() has to run every step for a control; a skipped step could
    // hide a release and lose the next press.
    was = held;
    return pressed;
}

bool isAnalog(float value)
{
    // Keys and buttons give just 0 or full deflection, so a value strictly between, such as 0.5,
    // reveals an analog control. 1.0 proves nothing.
    return value != 0.0f && value > -kAnalogLimit && value < kAnalogLimit;
}

bool isJoypad(int joystick)
{
    return enBroker::instance().getInt(formatName("Controller/Types/Joystick%d", joystick)) == kJoypadType;
}
} // namespace

wsInputCarController::wsInputCarController(enController_Car& controller)
    : m_controller(controller), m_minSpeed(controller.minSpeed), m_maxSpeed(controller.maxSpeed),
      m_steerScale(controller.steerScale), m_maxSteer(controller.maxSteer)
{
    const int carIndex = controller.getIndex();
    enBroker& broker = enBroker::instance();
    // The game writes only -2, -1 and set-up values; anything lower takes no input.
    m_deviceMap = std::max(broker.getInt(formatName("Controller/DeviceMap/Player%d", carIndex + 1)), kNoInput);

    m_vibrationStrength = formatName("ForceFeedback/Car%d/VibrationStrength", carIndex);
    m_vibrationFrequency = formatName("ForceFeedback/Car%d/VibrationFrequency", carIndex);
    m_horizontalPush = formatName("ForceFeedback/Car%d/HorizontalPush", carIndex);
    m_stiffness = formatName("ForceFeedback/Car%d/Stiffness", carIndex);
    m_springStrength = formatName("ForceFeedback/Car%d/SpringStrength", carIndex);
    m_strength = enName("Controller/ForceFeedback/Strength");

    // The values are copied, and m_params keeps its defaults if the broker has no such data or it
    // is of another class. This must come before buildMaps(), which makes the responses from
    // m_params.
    if (auto* params = dynamic_cast<ControllerCarParams*>(
            broker.getXmlData(enName("Controller/Responses"), ControllerCarParams::kClassName)))
        m_params.values = params->values;

    buildMaps();
    if (!m_maps.empty())
    {
        m_activeMap = 0;
        m_response = m_responses.front();
    }
    // Starting from samples at rest means that a control already held at the first update counts
    // as a change.
    m_lastSamples.assign(m_maps.size(), wsInputCarSample{});
}

wsInputCarController::~wsInputCarController() = default;

void wsInputCarController::addMap(std::unique_ptr<wsInputActionMap> map, bool precision)
{
    // Both lists grow together, because one index is used for a map and its response.
    m_maps.push_back(std::move(map));
    m_responses.emplace_back(m_params, precision);
}

void wsInputCarController::buildMaps()
{
    if (m_deviceMap == kAllDevices)
    {
        addMap(std::make_unique<wsInputKeyboardMap>(0), true);
        addMap(std::make_unique<wsInputKeyboardMap>(1), true);
        // Counted once, when the handler is made; the set of maps does not change afterwards.
        const int joysticks = enInputDevices::instance().getJoystickCount();
        for (int joystick = 0; joystick < joysticks; ++joystick)
            addMap(std::make_unique<wsInputJoystickMap>(joystick), !isJoypad(joystick));
    }
    else if (m_deviceMap == 0 || m_deviceMap == 1)
    {
        addMap(std::make_unique<wsInputKeyboardMap>(m_deviceMap), true);
    }
    else if (m_deviceMap >= kFirstJoystickMap)
    {
        const int joystick = m_deviceMap - kFirstJoystickMap;
        addMap(std::make_unique<wsInputJoystickMap>(joystick), !isJoypad(joystick));
    }
}

void wsInputCarController::update()
{
    // The car's fields are left as they are when there is no input to read.
    if (m_deviceMap == kNoInput || m_activeMap < 0)
        return;
    // The order below matters. The choice of map sets m_response, detectAnalog may change it, and
    // takeCommands uses its dead zone and gamma; the targets must be set before the values move
    // towards them.
    chooseActiveMap();

    wsInputCarSample sample;
    m_maps[static_cast<std::size_t>(m_activeMap)]->readSample(sample);
    detectAnalog(sample);
    takeCommands(sample);

    approach(m_handbrake, m_handbrakeTarget, m_response.handbrakeRise, m_response.handbrakeFall);
    approach(m_accelerator, m_acceleratorTarget, m_response.acceleratorRise, m_response.acceleratorFall);
    approach(m_brake, m_brakeTarget, m_response.brakeRise, m_response.brakeFall);
    moveSteering();
    writeController();
    driveForceFeedback();
}

void wsInputCarController::chooseActiveMap()
{
    if (m_maps.size() < 2)
        return;
    const auto active = static_cast<std::size_t>(m_activeMap);
    wsInputCarSample sample;
    m_maps[active]->readSample(sample);
    // The device in use keeps its place as long as it changes, so a second device can take over
    // only in a step where the first one is steady.
    if (sample.differsFrom(m_lastSamples[active]))
    {
        m_lastSamples[active] = sample;
        return;
    }
    // Counts down without letting the unsigned index wrap: three maps are visited as 2, 1, 0. With
    // all devices allowed, game controllers come after the keyboards and so are tried first.
    for (std::size_t i = m_maps.size(); i-- > 0;)
    {
        if (i == active)
            continue;
        m_maps[i]->readSample(sample);
        if (!sample.differsFrom(m_lastSamples[i]))
            continue;
        // The device left behind must not keep shaking.
        wsInputActionMap& previous = *m_maps[active];
        previous.setVibration(0.0f, 1.0f);
        previous.setConstantForce(0.0f);
        previous.setFriction(0.0f);
        previous.setSpring(0.0f);
        m_activeMap = static_cast<int>(i);
        // A copy for use by update(). The record stays with its map, so controls found to be
        // analog are still known when the player comes back to this device.
        m_response = m_responses[i];
        m_lastSamples[i] = sample;
        return;
    }
}

void wsInputCarController::detectAnalog(const wsInputCarSample& sample)
{
    wsInputResponse& record = m_responses[static_cast<std::size_t>(m_activeMap)];
    // The order must match wsInputResponse::Control, since the index is cast to it below.
    const float values[wsInputResponse::kControlCount] = {sample.accelerator, sample.brake, sample.steering};
    for (int control = 0; control < wsInputResponse::kControlCount; ++control)
    {
        if (!record.analog[control] && isAnalog(values[control]))
        {
            // Changes the stored record first and then renews the working copy, so the new
            // response applies in this same step. A control already marked analog is not tested
            // again.
            record.switchToAnalog(static_cast<wsInputResponse::Control>(control), m_params);
            m_response = record;
        }
    }
}

void wsInputCarController::takeCommands(const wsInputCarSample& sample)
{
    m_gearUp = edge(sample.gearUp, m_gearUpWas);
    m_gearDown = edge(sample.gearDown, m_gearDownWas);
    m_changeView = edge(sample.changeView, m_changeViewWas);
    m_reset = edge(sample.reset, m_resetWas);
    m_pause = edge(sample.pause, m_pauseWas);
    // Read from the keyboard in the holder, whichever map is in use.
    m_uKey = edge(enInputDevices::instance().getKeyboard().isCharHeld('u'), m_uKeyWas);
    // These three pass on the held state, so they stay true for as long as the control is down.
    m_gearUp2 = sample.gearUp2;
    m_lookBack = sample.lookBack;
    m_fire = sample.fire;
    m_acceleratorTarget = sample.accelerator;
    m_brakeTarget = sample.brake;
    // The control is on or off, but the value written to the car still moves at the handbrake's
    // rise and fall rates.
    m_handbrakeTarget = sample.handbrake ? 1.0f : 0.0f;
    m_steeringTarget = steeringTarget(sample.steering, m_response.steeringDeadZone, m_response.steeringGamma);
}

// Rescales what lies beyond the dead zone to 0..1, bends it by gamma and puts the sign back. With
// x -0.6, dead zone 0.2 and gamma 2: (0.6 - 0.2) / 0.8 = 0.5, squared 0.25, result -0.25.
float wsInputCarController::steeringTarget(float x, float deadZone, float gamma)
{
    // A dead zone of 1 or more leaves nothing to steer with.
    if (!(deadZone < 1.0f))
        return 0.0f;
    const float magnitude = std::fabs(x);
    if (magnitude < deadZone)
        return 0.0f;
    const float v = (magnitude - deadZone) / (1.0f - deadZone);
    // At the very edge of the dead zone pow would give 1 for a gamma of 0 and infinity for a
    // negative one.
    if (v == 0.0f)
        return 0.0f;
    const float curved = std::pow(v, gamma);
    return x < 0.0f ? -curved : curved;
}

void wsInputCarController::moveSteering()
{
    // Reversing or standing still counts as the minimum speed, so it adds no speed penalty.
    const float speed = std::max(m_controller.forwardSpeed, m_minSpeed);
    // A zero maximum speed or steer gives no penalty from it, not a NaN.
    float penalty = 0.0f;
    // With speed 50, minimum 10, maximum 100 and a speed penalty of 0.5 this adds 40 * 0.5 / 100 =
    // 0.2.
    if (m_maxSpeed != 0.0f)
        penalty += (std::fabs(speed) - m_minSpeed) * m_response.speedPenalty / m_maxSpeed;
    // m_outputAngle is still the angle of the previous step here; it is renewed at the end of this
    // method.
    if (m_maxSteer != 0.0f)
        penalty += std::fabs(m_outputAngle) * m_response.anglePenalty / m_maxSteer;
    penalty = std::min(penalty, m_response.maxPenalty);
    // A penalty of 0.2 turns the wheel away from the centre at 0.8 of its rate and brings it back
    // at 1.2, so steering is calmer at speed.
    const float rise = (1.0f - penalty) * m_response.steeringRise;
    const float fall = (1.0f + penalty) * m_response.steeringFall;

    // Away from the centre at the rise rate, back towards it at the fall rate.
    if (m_steering < m_steeringTarget)
    {
        // The rate depends on the side the wheel is on, not on the target: from -0.5 towards 0.3
        // it moves at the fall rate up to the centre and at the rise rate beyond it.
        m_steering += (m_steering >= 0.0f ? rise : fall) * kStep;
        if (m_steering > m_steeringTarget)
            m_steering = m_steeringTarget;
    }
    else
    {
        m_steering -= (m_steering <= 0.0f ? rise : fall) * kStep;
        if (m_steering < m_steeringTarget)
            m_steering = m_steeringTarget;
    }

    // At minimum speed the divisor is m_maxSpeed and full steering gives the whole m_maxSteer.
    // With maximum 100, minimum 0, scale 1 and speed 100 it is 200, which halves the angle. The
    // sign is opposite to that of the steering value.
    const float divisor = m_maxSpeed + (speed - m_minSpeed) * m_steerScale;
    m_outputAngle = divisor != 0.0f ? -m_steering * m_maxSteer * m_maxSpeed / divisor : 0.0f;
}

void wsInputCarController::writeController()
{
    enController_Car& car = m_controller;
    car.accelerator = m_accelerator;
    // The car gets the angle limited by speed, not the wheel position in m_steering.
    car.steering = m_outputAngle;
    car.brake = m_brake;
    car.handbrake = m_handbrake;
    car.gearUp = m_gearUp;
    car.gearDown = m_gearDown;
    car.gearUpHeld = m_gearUp2;
    car.changeView = m_changeView;
    car.lookBack = m_lookBack;
    car.fire = m_fire;
    car.uKey = m_uKey;
    car.reset = m_reset;
    car.pause = m_pause;
}

void wsInputCarController::driveForceFeedback()
{
    enBroker& broker = enBroker::instance();
    // Read from the broker at every step, so a changed setting or effect is felt at the next
    // update. This overall strength scales all the effects, the vibration frequency included.
    const float strength = broker.getFloat(m_strength);
    wsInputActionMap& map = *m_maps[static_cast<std::size_t>(m_activeMap)];
    map.setVibration(strength * broker.getFloat(m_vibrationStrength),
                     strength * broker.getFloat(m_vibrationFrequency));
    map.setFriction(strength * broker.getFloat(m_stiffness));
    map.setConstantForce(strength * broker.getFloat(m_horizontalPush));
    map.setSpring(strength * broker.getFloat(m_springStrength));
}
