/*
 * Reads the wheel's grip limit at each call, keeping no copy.
 */
#include "physics/vehicle/gaWheelGripSource.h"

#include "physics/vehicle/gaVehicleWheel.h"

float gaWheelGripSource::value() const
{
    return wheel->gripLimit;
}
