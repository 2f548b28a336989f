/*
 * Sums the current grip limits of two wheels on demand.
 */
#include "physics/vehicle/gaAxleGripSource.h"

#include "physics/vehicle/gaVehicleWheel.h"

float gaAxleGripSource::value() const
{
    return first->gripLimit + second->gripLimit;
}
