/*
 * Keeps momentum, speed and gear consistent through reset, stop and scaling, and clears the
 * torques the wheels read.
 */
#include "physics/gaVehicleEngine.h"

#include "physics/gaCar.h"

namespace
{
constexpr float kRpmToRadPerSecond = 0.10471967f;
}

void gaVehicleEngine::reset()
{
    gaRotor::reset();
    gear = kNeutral;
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
    // Speed is derived again from momentum, so the two agree; inertia must not be zero.
    angularVelocity = angularMomentum / inertia;
}

void gaVehicleEngine::updateTorque(float)
{
    torque = 0.0f;
    if (vehicle == nullptr)
        return;
    for (gaVehicleWheel& wheel : vehicle->wheelSet())
    {
        wheel.wheelTorque = 0.0f;
        wheel.brakeOnlyTorque = 0.0f;
    }
}

void gaVehicleEngine::updateGears(bool, bool, bool) {}

float gaVehicleEngine::revLimit() const
{
    // A RevLimit of 6000 gives about 628.3 rad/s; without a description it is 0.
    return description != nullptr ? description->engine.RevLimit * kRpmToRadPerSecond : 0.0f;
}
