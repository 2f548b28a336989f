#include "collision/hulls/moHullSphere.h"

#include "core/collision/enCollisionBody.h"

#include <cmath>

moHullSphere::moHullSphere(const moHullSphere& source)
    : centreList(source.centreList ? source.centreList->clone() : nullptr), radius(source.radius)
{
}

void moHullSphere::update()
{
    if (dirty != 1 || !body)
        return;
    if (centreList)
        centreList->transformAll(body->bodyOrientation(), body->modelOrigin());
    dirty = 0;
}

geF3v moHullSphere::centre()
{
    update();
    const moPointSet* set = centreList ? centreList->firstSet() : nullptr;
    return set && set->pointCount() > 0 ? set->worldPoint(0) : geF3v::zero;
}

bool moHullSphere::containsPoint(const geF3v& point)
{
    return radius * radius > (point - centre()).lengthSquared();
}

bool moHullSphere::overlaps(moHullSphere& other)
{
    const float reach = radius + other.radius;
    return reach * reach > (centre() - other.centre()).lengthSquared();
}

bool moHullSphere::crossesSegment(const geF3v& start, const geF3v& direction, float length)
{
    const geF3v w = start - centre();
    const float b = 2.0f * dot(direction, w);
    const float d = b * b - 4.0f * (w.lengthSquared() - radius * radius);
    if (d < 0.0f)
        return false;
    const float root = std::sqrt(d);
    const float t1 = (root - b) / 2.0f;
    const float t2 = (-root - b) / 2.0f;
    return (t1 > 0.0f && t1 < length) || (t2 > 0.0f && t2 < length);
}
