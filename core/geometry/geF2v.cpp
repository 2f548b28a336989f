/*
 * Scales a 2D vector to unit length; the negated test also sends a NaN squared length to the zero
 * vector.
 */
#include "core/geometry/geF2v.h"

#include <cmath>

#include "core/geometry/geTolerances.h"

void normalize2d(const geF2v& src, geF2v& dst)
{
    const float s = src.x * src.x + src.y * src.y;
    if (!(s > geEpsilon))
    {
        dst = {0.0f, 0.0f};
        return;
    }
    const float factor = std::fabs(s - 1.0f) <= geUnitTolerance ? 1.0f : 1.0f / std::sqrt(s);
    dst = {src.x * factor, src.y * factor};
}
