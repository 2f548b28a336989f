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

void gaSimObject::prime(float time, float step, std::span<const float> state, std::span<float> rates)
{
    if (primeCallback != nullptr)
        primeCallback(callbackUserData, *this, time, step);
    else
        evaluate(time, step, state, rates);
}

void gaSimObject::setForceCallback(ForceCallback callback, void* userData, PrimeCallback primer)
{
    forceCallback = callback;
    callbackUserData = userData;
    primeCallback = primer;
}

void gaSimObject::nothingToPrime(void*, gaSimObject&, float, float) {}
