/*
 * Sums drag over a hull's leading faces, after bringing their world planes up to date, into one
 * force and one torque.
 */
#include "physics/simulation/gaHullDrag.h"

#include "collision/hulls/moCollisionHulls.h"
#include "collision/hulls/moConvexHull.h"
#include "core/collision/enCollisionBody.h"

namespace
{
// The mean of the corners, not the area centroid; the caller skips faces without corners, which
// would divide by zero.
geF3v faceCentre(const moHullFace& face)
{
    geF3v sum;
    for (const moHullVertex* vertex : face.vertices)
        sum += *vertex->position;
    return sum / static_cast<float>(face.vertices.size());
}
} // namespace

void gaHullDrag::compute(moCollisionHulls& object, geF3v& force, geF3v& torque, float k) const
{
    force = geF3v::zero;
    torque = geF3v::zero;
    const enCollisionBody* body = object.body;
    moConvexHull* hull = object.hull.get();
    if (body == nullptr || hull == nullptr)
        return;
    // Faces' corners, planes and areas: no edge is read.
    hull->updateWorld(moConvexHull::World::kPlanes);
    const geF3v& centreOfMass = body->bodyPosition();
    for (int f = 0; f < hull->faceCount(); ++f)
    {
        const moHullFace& face = *hull->face(f);
        if (face.vertices.empty())
            continue;
        const geF3v centre = faceCentre(face);
        const geF3v velocity = body->velocityAt(centre);
        const float along = dot(velocity, face.normal);
        // Written as a negation so that a NaN is skipped too.
        if (!(along > 0.0f))
            continue; // in the lee
        // With k 0.5, area 2 and 10 m/s straight along the normal, the push is -100 along it.
        const geF3v push = velocity * (-k * face.area * along);
        force += push;
        torque += cross(centre - centreOfMass, push);
    }
}
