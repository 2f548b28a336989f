/*
 * Derives length and unit vector from the squared length, whose negated test also turns a NaN into
 * zero.
 */
#include "core/geometry/geF3v.h"

#include <cmath>

#include "core/geometry/geTolerances.h"

void geF3v::normalise(geF3v& dst) const
{
    const float s = lengthSquared();
    if (!(s > geEpsilon))
    {
        dst = zero;
        return;
    }
    const float f = 1.0f / std::sqrt(s);
    dst = {x * f, y * f, z * f};
}

float geF3v::length() const
{
    return std::sqrt(lengthSquared());
}
