/*
 * Stores the callbacks that evaluate and prime later call, and sets the defaults on which derived
 * resets build.
 */
#include "physics/simulation/gaSimObject.h"

void gaSimObject::reset()
{
    disabled = false;
    integratorIndex = 0;
    stateCount = 0;
}

void gaSimObject::setForceCallback(ForceCallback callback, void* userData, PrimeCallback primer)
{
    forceCallback = callback;
    callbackUserData = userData;
    primeCallback = primer;
}

void gaSimObject::nothingToPrime(void*, gaSimObject&, float, float) {}
