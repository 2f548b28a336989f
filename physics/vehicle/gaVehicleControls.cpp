/*
 * Copies the controller's state into the car's controls on each update and turns the car's output
 * record and latest contact into force feedback values in the broker. The race state gate then has
 * its say, before the forward speed goes back to the controller and a reset is carried out. Rumble
 * and push outlast the update that raised them and fade a little each time. setUp passes on the
 * steering limits, so the description must be set before it.
 */
#include "physics/vehicle/gaVehicleControls.h"

#include "core/broker/enBroker.h"
#include "physics/vehicle/gaCar.h"
#include "physics/contacts/gaContactSummary.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace
{
constexpr float kMinFeedbackStrength = 0.01f;
constexpr float kVibrationFrequency = 14.0f;
// Horizontal push: normal speeds (m/s) beyond 0.5 map onto [0, 1] at 8.
constexpr float kPushThreshold = 0.5f;
constexpr float kPushRange = 7.5f;
constexpr float kSurfaceRumbleScale = 0.3f;
// Spring: water deeper than this (m) stiffens it over the next 0.9 m.
constexpr float kWaterThreshold = 0.1f;
constexpr float kWaterRange = 0.9f;
constexpr float kMinSpeedSquared = 1.0f;  // (m/s)²
constexpr float kMinForwardSpeed = 0.1f;  // m/s
constexpr float kSlideRatio = 0.4f;       // side over forward speed
// Bump rumble: front compression rates (m/s) beyond 2 map onto [0, 1] at 10.
constexpr float kBumpThreshold = 2.0f;
constexpr float kBumpRange = 8.0f;
constexpr float kBumpDecay = 0.8f;
constexpr float kSurfaceDecay = 0.002f;
constexpr float kPushDecay = 0.5f;
constexpr float kFeedbackFloor = 0.01f;
constexpr std::array<float, 4> kSurfaceVibration{0.1f, 0.25f, 1.0f, 0.5f};

enName carKey(const char* format, std::int32_t carIndex)
{
    // The longest key takes 47 characters even with an 11-character index, so it fits without
    // being cut.
    char text[64];
    std::snprintf(text, sizeof(text), format, static_cast<int>(carIndex));
    return enName(text);
}
} // namespace

gaForceFeedbackInput gaVehicleControls::feedbackInput(const gaVehicleOutputData& record)
{
    gaForceFeedbackInput in;
    // Wheels 0 and 1 of the record must be the front pair, since they are copied by position.
    for (std::size_t i = 0; i < in.front.size(); ++i)
    {
        const gaWheelOutputValues& w = record.wheels[i];
        in.front[i] = {w.surface, w.gripRatio, w.waterDepth, w.compression, w.compressionRate};
    }
    const geF44m& m = record.values.transform;
    in.sideAxis = {m.m[0][0], m.m[0][1], m.m[0][2]};
    return in;
}

gaVehicleControls::gaVehicleControls(std::int32_t carIndex, enName entityName)
    : carIndex(carIndex), gate(gaRaceStateGate::make(entityName)),
      m_controller(std::make_unique<enController_Car>(static_cast<int>(carIndex), kControlBlock))
{
    // Making the controls of any car lifts the pause; update only ever raises it.
    enBroker::instance().setBool(enName("Controller/Pause"), false);
    m_cameraRear = carKey("Camera%d/Rear", carIndex);
    m_cameraNext = carKey("Camera%d/Next", carIndex);
    m_vibrationStrength = carKey("ForceFeedback/Car%d/VibrationStrength", carIndex);
    m_vibrationFrequency = carKey("ForceFeedback/Car%d/VibrationFrequency", carIndex);
    m_outputName = carKey("Car%d", carIndex);
    m_horizontalPush = carKey("ForceFeedback/Car%d/HorizontalPush", carIndex);
    m_springStrength = carKey("ForceFeedback/Car%d/SpringStrength", carIndex);
}

gaVehicleControls::~gaVehicleControls() = default;

void gaVehicleControls::setUp()
{
    enBroker& broker = enBroker::instance();
    // This only switches feedback on. A strength below the minimum leaves the Enabled flag as it
    // was.
    if (broker.getFloat(enName("Controller/ForceFeedback/Strength")) >= kMinFeedbackStrength)
        broker.setBool(enName("Controller/ForceFeedback/Enabled"), true);
    if (description != nullptr)
    {
        m_controller->minSpeed = description->steering.MinSpeed;
        m_controller->maxSpeed = description->steering.MaxSpeed;
        m_controller->steerScale = description->steering.SteerScale;
        m_controller->maxSteer = description->steering.MaxSteer;
    }
    broker.setFloat(m_vibrationFrequency, kVibrationFrequency);
}

void gaVehicleControls::update()
{
    const enController_Car& c = *m_controller;
    steering = c.steering;
    brake = c.brake;
    throttle = c.accelerator;
    handbrake = c.handbrake;
    gearUp = c.gearUp;
    gearDown = c.gearDown;
    holdGear = c.gearUpHeld;
    cameraNext = c.changeView;
    lookBack = c.lookBack;
    fire = c.fire;
    uKey = c.uKey;
    resetRequest = c.reset;
    resetCopy = c.reset;
    tyreType = c.tyreType;
    enBroker& broker = enBroker::instance();
    if (c.pause)
        broker.setBool(enName("Controller/Pause"), true);

    // A car without its output record has nothing to feel.
    if (const gaVehicleOutputData* record = gaVehicleOutputBroker::find(m_outputName))
        updateForceFeedback(feedbackInput(*record), vehicle != nullptr ? vehicle->contact : nullptr);
    // The gate must run after the copying, which would overwrite its changes, and before the reset
    // and camera flags are used, so that it can alter those too.
    gate->apply(*this);

    if (vehicle != nullptr)
    {
        const gaRigidBody& body = vehicle->body();
        // Speed along the car's own forward axis, negative in reverse, and taken before a reset
        // moves the car.
        m_controller->forwardSpeed = dot(body.worldZAxis, body.velocity);
    }
    if (resetRequest)
        applyReset();
    broker.setBool(m_cameraRear, lookBack);
    broker.setBool(m_cameraNext, cameraNext);
}

void gaVehicleControls::applyReset()
{
    // The pose is kept even when there is no vehicle to move.
    resetTransform = m_controller->resetPose;
    if (vehicle != nullptr)
        vehicle->setTransform(resetTransform);
}

float gaVehicleControls::surfaceVibration(std::int32_t surface)
{
    if (surface < 0 || static_cast<std::size_t>(surface) >= kSurfaceVibration.size())
        return 0.0f;
    return kSurfaceVibration[static_cast<std::size_t>(surface)];
}

void gaVehicleControls::updateForceFeedback(const gaForceFeedbackInput& input, const gaContactSummary* contact)
{
    enBroker& broker = enBroker::instance();
    const gaForceFeedbackInput::FrontWheel& w0 = input.front[0];
    const gaForceFeedbackInput::FrontWheel& w1 = input.front[1];

    if (contact != nullptr)
    {
        // The hit's strength along the car's side axis, with its sign. A value of 4.25 gives a
        // push of (4.25 - 0.5) / 7.5 = 0.5 towards that side. A weaker hit does not replace the
        // push, which goes on fading.
        const float a = contact->hardestHit.value * dot(contact->hardestHit.b, input.sideAxis);
        if (std::fabs(a) > kPushThreshold)
            horizontalPush = std::copysign((std::fabs(a) - kPushThreshold) / kPushRange, a);
    }
    broker.setFloat(m_horizontalPush, horizontalPush);

    // Front wheels on different surfaces count as unknown, so a change is noticed only once both
    // have reached the same new surface.
    const std::int32_t surface = w0.surface == w1.surface ? w0.surface : -1;
    if (surface != lastFrontSurface && surface != -1)
    {
        // The first surface ever met is only remembered, as there is nothing to compare it with.
        if (lastFrontSurface != -1)
        {
            const float now = surfaceVibration(surface);
            const float change = now - surfaceVibration(lastFrontSurface);
            // A rougher surface starts a rumble: from surface 0 to 2 it is (1.0 - 0.1) * 0.3 =
            // 0.27. A smoother one can only lower what is left: going on to surface 1 caps it at
            // 0.25 * 0.3 = 0.075.
            if (change > 0.0f)
                surfaceRumble = change * kSurfaceRumbleScale;
            else if (now * kSurfaceRumbleScale < surfaceRumble)
                surfaceRumble = now * kSurfaceRumbleScale;
        }
        lastFrontSurface = surface;
    }

    // The mean grip ratio is halved, so 1 on both wheels gives 0.5 and 2 gives the full spring. A
    // mean water depth of 0.55 m adds another 0.5.
    float spring = (w0.gripRatio + w1.gripRatio) * 0.5f / 2.0f;
    const float water = (w0.waterDepth + w1.waterDepth) * 0.5f;
    if (water > kWaterThreshold)
        spring += (water - kWaterThreshold) / kWaterRange;
    spring = std::clamp(spring, 0.0f, 1.0f);
    if (vehicle != nullptr)
    {
        const gaRigidBody& body = vehicle->body();
        const float forward = dot(body.worldZAxis, body.velocity);
        // The forward test comes before the division, keeping it away from zero and leaving out a
        // reversing car. Sliding sideways at 5 m/s while moving forward at 10 gives 0.5, above the
        // limit, and the wheel goes slack.
        if (dot(body.velocity, body.velocity) > kMinSpeedSquared && forward > kMinForwardSpeed &&
            std::fabs(dot(body.worldXAxis, body.velocity) / forward) > kSlideRatio)
            spring = 0.0f;
    }
    broker.setFloat(m_springStrength, spring);

    if (w0.compression > 0.0f && w1.compression > 0.0f)
    {
        // The mean is taken before the magnitude, so opposite rates cancel out. Rates of 5 and 7
        // average 6 and give (6 - 2) / 8 = 0.5, which replaces the earlier bump and is not added
        // to it.
        const float rate = std::fabs((w0.compressionRate + w1.compressionRate) * 0.5f);
        if (rate > kBumpThreshold)
            bumpRumble = std::min((rate - kBumpThreshold) / kBumpRange, 1.0f);
    }

    // Written before the decay, so a new bump reaches the broker at full strength.
    broker.setFloat(m_vibrationStrength, std::min(surfaceRumble + bumpRumble, 1.0f));
    decayFeedback();
}

void gaVehicleControls::decayFeedback()
{
    // The fading goes by updates, not by time. A full bump drops under the floor after 21 updates
    // and a push of 1 after 7, while a surface rumble of 0.27 lasts about 130.
    bumpRumble *= kBumpDecay;
    if (surfaceRumble > 0.0f)
        surfaceRumble = std::max(surfaceRumble - kSurfaceDecay, 0.0f);
    horizontalPush *= kPushDecay;
    // Multiplying alone would never quite reach zero, so small remainders are cut off here.
    if (bumpRumble < kFeedbackFloor)
        bumpRumble = 0.0f;
    if (surfaceRumble < kFeedbackFloor)
        surfaceRumble = 0.0f;
    if (std::fabs(horizontalPush) < kFeedbackFloor)
        horizontalPush = 0.0f;
}
