/*
 * Each query here takes its centre from centre(), which runs update() first, so no caller has to
 * refresh the sphere. update() moves the centre list only when the sphere is dirty, bound to a
 * body and stillPosed() finds a changed pose, body or list.
 */
#include "collision/hulls/moHullSphere.h"

#include "core/collision/enCollisionBody.h"

#include <cmath>
#include <cstring>

moHullSphere::moHullSphere(const moHullSphere& source)
    : centreList(source.centreList ? source.centreList->clone() : nullptr), radius(source.radius)
{
}

bool moHullSphere::stillPosed(const geF3v& position, const geF33m& orientation, const geF3v& offset) const
{
    // A list held elsewhere too may have been moved by its other holder.
    // Bits, not values: -0 and 0, or two NaNs, may move a point differently.
    return m_posedBody == body && m_posedList == centreList.get() && centreList.use_count() == 1 &&
           std::memcmp(&position, &m_pose.position, sizeof(position)) == 0 &&
           std::memcmp(&orientation, &m_pose.orientation, sizeof(orientation)) == 0 &&
           std::memcmp(&offset, &m_pose.offset, sizeof(offset)) == 0;
}

void moHullSphere::update()
{
    // Without a body the flag stays set, so the first update after binding still moves the centre.
    if (dirty != 1 || !body)
        return;
    if (centreList)
    {
        const geF3v& position = body->bodyPosition();
        const geF33m& orientation = body->bodyOrientation();
        const geF3v& offset = body->bodyCentreOfMassOffset();
        if (!stillPosed(position, orientation, offset))
        {
            // The record below is written with the move it describes; stillPosed() compares the
            // next update against it.
            centreList->transformAll(orientation, body->modelOrigin());
            m_posedBody = body;
            m_posedList = centreList.get();
            m_pose = {position, orientation, offset};
        }
    }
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
    // Solves t² + bt + c = 0 for the distances t at which the line meets the sphere; the missing
    // t² factor is why the direction must have unit length. From x = -3 towards a unit sphere at
    // zero, b = -6 and d = 36 - 32 = 4, giving t = 4 and 2.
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
