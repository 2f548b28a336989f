/*
 * Decides whether two reads of a device differ enough to count as the player using it.
 */
#include "media/input/wsInputCarSample.h"

#include <cmath>

namespace
{
constexpr float kMoved = 0.2f;
}

bool wsInputCarSample::differsFrom(const wsInputCarSample& other) const
{
    // The comparison is strict: steering from 0.0 to 0.15 counts as nothing, 0.0 to 0.3 as a move.
    return std::fabs(accelerator - other.accelerator) > kMoved || std::fabs(steering - other.steering) > kMoved ||
           std::fabs(brake - other.brake) > kMoved || fire != other.fire || gearUp != other.gearUp ||
           gearDown != other.gearDown || pause != other.pause || changeView != other.changeView ||
           gearUp2 != other.gearUp2 || reset != other.reset || lookBack != other.lookBack;
}
