/*
 * Reads the wheel's current grip limit; the wheel pointer must be set.
 */
#include "physics/gaWheelGripSource.h"

#include "physics/gaVehicleWheel.h"

float gaWheelGripSource::value() const
{
    return wheel->gripLimit;
}
