/*
 * Hands a spinning mass to the integrator as two floats; computeRates relies on setState having
 * refreshed the velocity from the momentum.
 */
#include "physics/simulation/gaRotor.h"

void gaRotor::computeRates(std::span<float> rates)
{
    rates[0] = angularVelocity;
    rates[1] = torque;
}

void gaRotor::getState(std::span<float> state) const
{
    state[0] = angle;
    state[1] = angularMomentum;
}

void gaRotor::setState(std::span<const float> state)
{
    angle = state[0];
    angularMomentum = state[1];
    angularVelocity = angularMomentum / inertia;
}

void gaRotor::reset()
{
    gaSimObject::reset();
    // Must follow the base reset, which zeroes the count.
    stateCount = kStateCount;
    inertia = 1.0f;
    inverseInertia = 1.0f;
    angle = 0.0f;
    angularMomentum = 0.0f;
    angularVelocity = 0.0f;
    torque = 0.0f;
    flag = 1;
}
