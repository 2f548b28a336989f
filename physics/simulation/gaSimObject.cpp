#include "physics/simulation/gaSimObject.h"

void gaSimObject::reset()
{
    disabled = false;
    integratorIndex = 0;
    stateCount = 0;
}

void gaSimObject::evaluate(float time, float step, std::span<const float> /*state*/, std::span<float> rates)
{
    if (forceCallback != nullptr)
        forceCallback(callbackUserData, *this, time, step);
    computeRates(rates);
}

void gaSimObject::setForceCallback(ForceCallback callback, void* userData)
{
    forceCallback = callback;
    callbackUserData = userData;
}
