/*
 * Sums the grip limits that both wheels hold at each call.
 */
#include "physics/gaAxleGripSource.h"

#include "physics/gaVehicleWheel.h"

float gaAxleGripSource::value() const
{
    return first->gripLimit + second->gripLimit;
}
