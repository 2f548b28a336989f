/*
 * Works out the engine's torque and runs its gearbox. Two paths share the gear, the inertia and
 * the rotor's speed: updateTorque, called in each force evaluation, turns throttle, engine speed
 * and wheel spin into a torque for the rotor and one for the drivetrain, while updateGears, called
 * once per game step, picks a gear and opens the clutch until stepClutch closes it. Both ends of a
 * change set a new inertia and rebuild the angular momentum from the speed, so the speed does not
 * jump. The limits and gear tables both paths read come from reset.
 */
#include "physics/vehicle/gaVehicleEngine.h"

#include "physics/vehicle/gaCar.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kRpmToRadPerSecond = 0.10471967f;
constexpr float kPercent = 0.01f;
// The clutch couples fully up to this slip (fraction of the rev limit) and
// falls to half over the next 0.3.
constexpr float kFullCouplingSlip = 0.1f;
constexpr float kCouplingFall = 1.6666666f;
// A slip of 0.25 of the rev limit gives 1 - (0.25 - 0.1) * 1.6667 = 0.75; from 0.4 upwards this
// floor holds.
constexpr float kMinCoupling = 0.5f;
constexpr float kClutchStiffness = 15.0f; // N·m per rad/s of slip
// Below this forward speed (m/s) gear down asks for reverse.
constexpr float kReverseSpeed = 2.0f;

// The description's drive types in the drivetrain's numbering.
constexpr std::int32_t kDriveTypeMap[] = {gaVehicleDrivetrain::kAllWheels, gaVehicleDrivetrain::kRearWheels,
                                          gaVehicleDrivetrain::kFrontWheels};
constexpr std::int32_t kDriveTypeCount = 3;

float at(const std::vector<float>& values, std::int32_t i)
{
    // An index outside the list reads as 0, so a description with fewer entries than gears gives
    // the remaining gears a ratio of 0.
    return i >= 0 && static_cast<std::size_t>(i) < values.size() ? values[static_cast<std::size_t>(i)] : 0.0f;
}
} // namespace

void gaVehicleEngine::setInertia(float value)
{
    inertia = value;
    // Kept in step with inertia here, so change inertia through this method; value must not be 0.
    inverseInertia = 1.0f / value;
}

void gaVehicleEngine::reset()
{
    gaRotor::reset();
    if (description == nullptr)
        return;
    const gaVehicleEngineParams& e = description->engine;
    driveShaftInertia = e.DriveShaftInertia;
    engineInertia = e.EngineInertia;
    setInertia(engineInertia);
    revLimit = e.RevLimit * kRpmToRadPerSecond;
    idleSpeed = e.IdleRevs * kRpmToRadPerSecond;
    peakTorque = e.PeakTorque;
    finalDrive = e.GearRatioDiff;
    engineDamping = e.EngineDamping;
    liftOffDamping = e.LiftOffEngineDamping;
    maxClutchTorque = e.MaxClutchTorque;
    clutchSwitchTime = e.ClutchSwitchTime;
    torqueCurve = e.torqueCurve;

    gearCount = std::max(e.Gears, 0);
    const auto count = static_cast<std::size_t>(gearCount);
    gearRatios.assign(count, 0.0f);
    changeDownSpeeds.assign(count, 0.0f);
    changeUpSpeeds.assign(count, 0.0f);
    gearAvailable.assign(count, true);
    // Only forward gears can be lost to damage.
    gearDamageable.assign(count, false);
    for (std::size_t g = kFirstForward; g < gearDamageable.size(); ++g)
        gearDamageable[g] = true;
    torqueFactor = kFullTorqueFactor;
    for (std::int32_t i = 0; i < gearCount; ++i)
    {
        const auto k = static_cast<std::size_t>(i);
        gearRatios[k] = at(e.gearRatios, i);
        // Change points are percentages of the rev limit, which must already be in rad/s: 90 at a
        // limit of 600 gives 540.
        changeDownSpeeds[k] = at(e.changeDownRevs, i) * revLimit * kPercent;
        changeUpSpeeds[k] = at(e.changeUpRevs, i) * revLimit * kPercent;
    }
    autoGears = e.AutoGears;

    m_drivetrain.setFrontLSDBias(e.FrontLSDBias);
    m_drivetrain.setRearLSDBias(e.RearLSDBias);
    m_drivetrain.setCentreLSDBias(e.CentreLSDBias);
    m_drivetrain.setBrakeBias(e.BrakeBias);
    // A type outside the map leaves the drivetrain's present type as it is.
    if (e.DriveType >= 0 && e.DriveType < kDriveTypeCount)
        m_drivetrain.setDriveType(kDriveTypeMap[e.DriveType]);
    if (vehicle != nullptr)
        m_drivetrain.attachWheels(vehicle->wheel(1), vehicle->wheel(0), vehicle->wheel(3), vehicle->wheel(2));
    m_drivetrain.setEngine(this);
}

void gaVehicleEngine::stop()
{
    gear = kNeutral;
    angularMomentum = 0.0f;
    angularVelocity = 0.0f;
}

void gaVehicleEngine::scaleMomentum(float factor)
{
    angularMomentum *= factor;
    angularVelocity = angularMomentum / inertia;
}

float gaVehicleEngine::ratio(std::int32_t g) const
{
    return at(gearRatios, g);
}

float gaVehicleEngine::drivetrainSpeed() const
{
    if (vehicle == nullptr)
        return 0.0f;
    float sum = 0.0f;
    int counted = 0;
    for (const gaVehicleWheel& wheel : vehicle->wheelSet())
    {
        if (!wheel.drivesEngineSpeed)
            continue;
        sum += wheel.spinRate;
        ++counted;
    }
    if (counted == 0)
        return 0.0f;
    // A mean spin of 50 rad/s with ratio 3 and final drive 4 gives 600 rad/s; a product below zero
    // counts as standing still.
    const float speed = sum / static_cast<float>(counted) * ratio(gear) * finalDrive;
    return std::max(speed, 0.0f);
}

float gaVehicleEngine::torqueAt(float throttle) const
{
    const float omega = angularVelocity;
    // Damping is left out here as well, whereas updateTorque still applies it at the limit.
    if (omega >= revLimit)
        return 0.0f;
    const float curve = torqueCurve.evaluate(omega / revLimit) * torqueScale();
    return curve * peakTorque * std::clamp(throttle, 0.0f, 1.0f) -
           omega * (liftOffDamping + throttle * (engineDamping - liftOffDamping));
}

void gaVehicleEngine::updateTorque(float throttle)
{
    if (autoGears && !clutchEngaged)
        throttle = 0.0f; // no throttle while an automatic change is in progress
    const float omega = angularVelocity;
    const float omegaPlus = std::max(omega, 0.0f);
    float drive = 0.0f;
    if (omega < revLimit)
        drive = torqueCurve.evaluate(omega / revLimit) * torqueScale() * peakTorque * throttle;
    // The damping moves from the lift-off value at throttle 0 to engineDamping at 1, and acts
    // above the rev limit too, where it is all that remains of drive.
    drive -= (liftOffDamping + throttle * (engineDamping - liftOffDamping)) * omegaPlus;

    const float e = drivetrainSpeed();
    float coupling = 0.0f;
    if (gear != kNeutral)
        coupling = std::clamp(1.0f - (std::fabs(omegaPlus - e) / revLimit - kFullCouplingSlip) * kCouplingFall,
                              kMinCoupling, 1.0f);
    // Positive when the wheels' side turns faster than the engine: 10 rad/s of slip gives 150 N·m,
    // unless maxClutchTorque is lower.
    const float clutch = std::clamp((e - omegaPlus) * kClutchStiffness, -maxClutchTorque, maxClutchTorque);

    driveTorque = drive;
    clutchSlip = std::fabs(e - omegaPlus);
    // What the clutch adds to the engine it takes from the drivetrain, hence the opposite signs
    // here and below. In neutral coupling is 0 and nothing is exchanged.
    torque = coupling * clutch + drive;
    drivetrainTorque = (drive - coupling * clutch) * ratio(gear) * finalDrive;
    m_drivetrain.update();
}

void gaVehicleEngine::requestGear(std::int32_t g, bool force)
{
    // The counter advances once per updateGears, so after a request the sixteenth update is the
    // first that lets an unforced one through.
    if (!force && requestCounter <= kRequestSpacing)
        return;
    requestCounter = 0;
    targetGear = g;
    beginShift();
}

void gaVehicleEngine::beginShift()
{
    const float omega = angularVelocity;
    setInertia(engineInertia);
    shifting = true;
    clutchEngaged = false;
    clutchCounter = 0;
    gear = kNeutral;
    // The speed is kept and the momentum follows the bare engine's inertia, as neutral cuts off
    // the drive shaft.
    angularMomentum = inertia * omega;
}

void gaVehicleEngine::stepClutch()
{
    if (clutchEngaged)
        return;
    ++clutchCounter;
    // With a switch time of 2 the first two counts return and the third closes the clutch.
    if (clutchCounter <= clutchSwitchTime)
        return;
    const float omega = angularVelocity;
    clutchEngaged = true;
    shifting = false;
    justShifted = true;
    gear = targetGear;
    const float r = ratio(gear);
    // A gear without a ratio turns nothing behind the clutch.
    setInertia(gear == kNeutral || r == 0.0f ? engineInertia : driveShaftInertia / r + engineInertia);
    angularMomentum = inertia * omega;
}

void gaVehicleEngine::shiftUp()
{
    // Gears marked unavailable are skipped. With no gears the start is -1 and nothing is
    // requested.
    for (std::int32_t g = std::min(gear + 1, gearCount - 1); g >= 0 && g < gearCount; ++g)
    {
        if (gearAvailable[static_cast<std::size_t>(g)])
        {
            requestGear(g, false);
            return;
        }
    }
}

void gaVehicleEngine::shiftDown(bool force)
{
    for (std::int32_t g = std::min(std::max(gear - 1, 0), gearCount - 1); g >= 0; --g)
    {
        if (gearAvailable[static_cast<std::size_t>(g)])
        {
            requestGear(g, force);
            return;
        }
    }
}

float gaVehicleEngine::forwardSpeed() const
{
    if (vehicle == nullptr)
        return 0.0f;
    const gaRigidBody& body = vehicle->body();
    return dot(body.worldZAxis, body.velocity);
}

void gaVehicleEngine::updateGears(bool up, bool down, bool hold)
{
    ++requestCounter;
    // Cleared before stepClutch can set it, which limits the flag to a single update.
    justShifted = false;
    if (!shifting)
    {
        const float omega = angularVelocity;
        const auto g = static_cast<std::size_t>(std::clamp(gear, 0, std::max(gearCount - 1, 0)));
        if (!autoGears)
        {
            if (up)
                shiftUp();
            else if (down)
                shiftDown(false);
        }
        else if (gear == kReverse)
        {
            if (up)
                shiftUp();
        }
        else if (down && (gear == kNeutral || gear == kFirstForward || forwardSpeed() < kReverseSpeed))
        {
            // From neutral or first, gear down means reverse at once; from higher gears only below
            // kReverseSpeed.
            requestGear(kReverse, false);
        }
        else if (gear == kNeutral && omega > idleSpeed)
        {
            shiftUp();
        }
        else if (gearCount > 0 && omega > changeUpSpeeds[g] && gear < gearCount - 1 && !hold)
        {
            shiftUp();
        }
        else if (gearCount > 0 && (omega < changeDownSpeeds[g] || down) && gear > kFirstForward && !hold)
        {
            // The driver's own request is forced past the request spacing; one caused by low revs
            // has to wait for it.
            shiftDown(down);
        }
    }
    // Runs after the requests, so the update that opens the clutch already counts as its first.
    stepClutch();
}
