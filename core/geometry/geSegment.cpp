#include "core/geometry/geSegment.h"

void geSegment::set(const geF3v& from, const geF3v& to)
{
    start = from;
    end = to;
    direction = to - from;
    direction.normalise(unit);
}

bool geSegment::touchesSphere(const geF3v& centre, float radiusSquared) const
{
    const geF3v fromStart = centre - start;
    const float along = dot(fromStart, unit);
    const float startDistanceSquared = fromStart.lengthSquared();
    // Behind the start, with the start outside the sphere.
    if (along < 0.0f && startDistanceSquared > radiusSquared)
        return false;
    // The line passes farther than the radius from the centre.
    if (radiusSquared < startDistanceSquared - along * along)
        return false;
    // Beyond the end, with the end outside the sphere.
    const geF3v fromEnd = centre - end;
    if (dot(fromEnd, unit) > 0.0f && radiusSquared < fromEnd.lengthSquared())
        return false;
    return true;
}
