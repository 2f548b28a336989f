/*
 * Places a cylinder in the world, tells whether a point is inside it and finds where a line traced
 * back from a point meets its surface. updateCaps derives the centre, axis and cap planes when the
 * dirty flag is set. entryPoint calls it first; containsPoint does not, so update before asking
 * it.
 */
#include "collision/hulls/moCylinderInstance.h"

#include "collision/primitives/moNormalise.h"
#include "collision/primitives/moPlaneThickness.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

#include <cmath>

moCylinderInstance::moCylinderInstance(const moCylinderTemplate& shape) : moCylinderTemplate(shape)
{
    body = nullptr;
    tag = 0;
    entityName = enName();
    entity = nullptr;
}

bool moCylinderInstance::updateCaps()
{
    if (!dirty)
        return false;
    // A failed lookup is tried again at the next dirty update; without an entity the centre and
    // axis keep their values.
    if (!entity)
        entity = enEntityManager::instance().findEntity(entityName);
    if (entity)
    {
        const geF44m& matrix = entity->get3d().getMatrix();
        centre = matrix.position();
        axis = matrix.row(0);
    }
    const float half = length / 2.0f;
    firstCapCentre = centre - axis * half;
    secondCapCentre = centre + axis * half;
    // Both normals point outwards. With the axis along +x, the centre at 10 and length 4, the caps
    // lie at 8 and 12 and their distances are 8 and -12.
    firstCap = {-axis, dot(axis, firstCapCentre), moBspPlane::kNoFace};
    secondCap = {axis, -dot(axis, secondCapCentre), moBspPlane::kNoFace};
    dirty = 0;
    return true;
}

bool moCylinderInstance::containsPoint(const geF3v& point) const
{
    const float radiusSquared = radius * radius;
    if (!((point - centre).lengthSquared() < radiusSquared))
        return false;
    if (moPlaneThickness::sideOf(firstCap, point) != moPlaneThickness::sideOf(secondCap, point))
        return false;
    const geF3v foot = centre + axis * dot(point - centre, axis);
    return (point - foot).lengthSquared() < radiusSquared;
}

bool moCylinderInstance::capEntry(const moBspPlane& cap, const geF3v& capCentre, const geF3v& point,
    const geF3v& direction, geF3v& hit, geF3v& normal) const
{
    const float along = dot(cap.normal, direction);
    if (along == 0.0f)
        return false;
    // Positive t goes back against the direction: from x = 15 along +x, a cap at 12 gives t = 3.
    const float t = cap.signedDistance(point) / along;
    const geF3v q = point - direction * t;
    if (!((q - capCentre).lengthSquared() < radius * radius && t > 0.0f))
        return false;
    hit = q;
    normal = cap.normal;
    return true;
}

bool moCylinderInstance::entryPoint(const geF3v& point, const geF3v& direction, geF3v& hit, geF3v& normal)
{
    updateCaps();
    if (capEntry(firstCap, firstCapCentre, point, direction, hit, normal) ||
        capEntry(secondCap, secondCapCentre, point, direction, hit, normal))
        return true;

    const geF3v u = moNormalise(direction);
    const geF3v unitAxis = moNormalise(axis);
    const geF3v r0 = point - centre;
    const float k = dot(r0, unitAxis);
    const float m = dot(u, unitAxis);
    const geF3v v = r0 - unitAxis * k;
    const geF3v w = u - unitAxis * m;
    const float a = w.lengthSquared();
    const float b = 2.0f * dot(w, v);
    const float c = v.lengthSquared() - radius * radius;
    const float d = b * b - 4.0f * a * c;
    // A direction along the axis makes a, b and d zero and leaves here, before the divisions by a.
    if (d <= 0.0f)
        return false;
    const float root = std::sqrt(d);
    const float t1 = (root - b) / (2.0f * a);
    const float t2 = (-b - root) / (2.0f * a);
    float t;
    // Here a hit behind the point has a negative t. t1 is the larger root, so trying it first
    // finds the nearer wall: with radius 1 and a point 3 from the axis heading straight out, the
    // roots are -2 and -4, and -2 puts the hit 1 from the axis.
    if (t1 <= 0.0f)
        t = t1;
    else if (t2 <= 0.0f)
        t = t2;
    else
        return false;
    const float s = k + t * m;
    if (!(std::fabs(s) < length / 2.0f))
        return false;
    hit = point + u * t;
    normal = moNormalise(hit - (centre + unitAxis * s));
    return true;
}
