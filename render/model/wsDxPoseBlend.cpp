/*
 * Blends two poses row by row and rebuilds orthonormal axes from the result, since linearly
 * blended rotation rows are in general neither unit length nor perpendicular.
 */
#include "render/model/wsDxPoseBlend.h"

#include <cmath>

#include "core/geometry/geTolerances.h"

namespace
{
bool isUnit(float lengthSquared)
{
    const float off = lengthSquared - 1.0f;
    return off >= -geUnitTolerance && off <= geUnitTolerance;
}
} // namespace

void wsDxBlendPose(const geF44m& previous, const geF44m& current, float fraction, geF44m& out)
{
    const float before = previous.row(0).lengthSquared();
    const float after = current.row(0).lengthSquared();
    const bool scaled = !isUnit(before) || !isUnit(after);
    // Row lengths 2 and 4 at fraction 0.5 give 3; this one scale is later applied to all three
    // axes.
    const float scale = scaled ? std::sqrt(before) + fraction * (std::sqrt(after) - std::sqrt(before)) : 1.0f;

    geF3v rows[4];
    for (int i = 0; i < 4; ++i)
    {
        const geF3v from = previous.row(i);
        rows[i] = from + (current.row(i) - from) * fraction;
    }

    geF3v z;
    rows[2].normalise(z);
    geF3v y;
    perpendicularUnit(rows[1], z, y);
    geF3v x = cross(y, z);
    // The cross product yields one fixed handedness, so x is turned round where the blended row
    // points the other way, which keeps mirrored poses mirrored.
    if (dot(x, rows[0]) < 0.0f)
        x = -x;
    if (scaled)
    {
        x *= scale;
        y *= scale;
        z *= scale;
    }

    out = geF44m::identity;
    out.setRow(0, x);
    out.setRow(1, y);
    out.setRow(2, z);
    out.setPosition(rows[3]);
}
