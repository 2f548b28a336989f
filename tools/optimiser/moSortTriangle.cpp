/*
 * Copies a triangle's corners and derives its plane from them; a degenerate triangle returns
 * early, so its normal and d keep their earlier values.
 */
#include "tools/optimiser/moSortTriangle.h"

void moSortTriangle::setCorners(const moSortCorner (&from)[3])
{
    for (int k = 0; k < 3; ++k)
        corners[k] = from[k];
    computePlane();
}

void moSortTriangle::computePlane()
{
    const geF3v across = cross(corners[1].position - corners[0].position, corners[2].position - corners[0].position);
    degenerate = across.lengthSquared() <= kDegenerate ? 1 : 0;
    if (degenerate != 0)
        return;
    normal = normalised(across);
    d = -dot(normal, corners[0].position);
}
