/*
 * Finds contacts between a convex hull and a capped cylinder in stages of rising cost: bounding
 * spheres, then the hull's box, then the hull itself. The box and the hull go through the same two
 * passes, and a null sink turns a pass into a yes-or-no question. Each pass refills the shared
 * point list, so a list is valid only until the next pass starts. World data has to be updated
 * before the passes read it, and pooled rim points live until the phase is recycled.
 */
#include "collision/testers/moHullCylinderTester.h"

#include "collision/testers/moContactRules_local.h"
#include "collision/hulls/moCylinderInstance.h"
#include "collision/hulls/moHullInstance.h"
#include "collision/primitives/moNormalise.h"
#include "collision/primitives/moPlaneThickness.h"
#include "collision/testers/moWorkPools.h"
#include "core/collision/enContactSink.h"
#include "core/geometry/geAlgorithms.h"

#include <cmath>

namespace
{
geF4v asPlane(const geF3v& normal, float distance)
{
    return {normal.x, normal.y, normal.z, distance};
}
} // namespace

bool moHullCylinderTester::spheresOverlap(moHullSphere& sphere, moCylinderInstance& cylinder)
{
    sphere.update();
    cylinder.updateCaps();
    // Half length plus radius is never less than the cylinder's true bounding radius, so the test
    // errs towards overlap. With length 2, radius 0.5 and a sphere of radius 1, reach is 2.5;
    // centres 2.4 apart pass (5.76 < 6.25), exactly 2.5 apart do not.
    const float reach = cylinder.length * 0.5f + sphere.radius + cylinder.radius;
    return reach * reach > (sphere.centre() - cylinder.centre).lengthSquared();
}

bool moHullCylinderTester::test(moHullInstance& hull, moCylinderInstance& cylinder, enContactSink& contacts)
{
    if (!hull.hull || !hull.boxHull || !hull.sphere)
        return false;
    if (!spheresOverlap(*hull.sphere, cylinder))
        return false;

    cylinder.updateCaps();
    hull.boxHull->updateWorld();
    const bool rimTouches = capPass(cylinder, *hull.boxHull, nullptr);
    const bool cornerTouches = vertexPass(cylinder, *hull.boxHull, nullptr);
    // Recycling comes before the early return, so the box phase gives back its rim points
    // whichever way it ends.
    recyclePhase();
    if (!rimTouches && !cornerTouches)
        return false;

    cylinder.updateCaps();
    hull.hull->updateWorld();
    // Both results are stored before they are combined: a short-circuiting || on the calls would
    // drop the vertex contacts whenever a rim point was found.
    const bool rimInside = capPass(cylinder, *hull.hull, &contacts);
    const bool cornerInside = vertexPass(cylinder, *hull.hull, &contacts);
    recyclePhase();
    return rimInside || cornerInside;
}

void moHullCylinderTester::recyclePhase()
{
    moWorkPools& pools = moWorkPools::instance();
    pools.vertices.recycleAll();
    pools.points.recycleAll();
}

bool moHullCylinderTester::findRimPoint(
    const moBspPlane& cap, const geF3v& capCentre, float radius, moConvexHull& polyhedron)
{
    for (int k = 0; k < polyhedron.faceCount(); ++k)
    {
        const moHullFace& face = *polyhedron.face(k);
        // A face plane a full radius or more from the cap centre cannot cut the cap's disc.
        if (std::fabs(face.signedDistance(capCentre)) >= radius)
            continue;
        geF3v origin, along;
        geF3v towards;
        // Parallel planes have no line: the candidate is the cap centre.
        if (planeIntersectionLine(asPlane(cap.normal, cap.distance), asPlane(face.normal, face.distance), origin, along))
        {
            // Projects the cap centre onto the line, which relies on a unit direction. For a
            // centre at the origin, radius 0.5 and a face plane at y = 0.3 square to the cap, the
            // nearest point is (0, 0.3, 0) and the candidate (0, 0.5, 0).
            const geF3v nearest = origin + along * dot(capCentre - origin, along);
            towards = moNormalise(nearest - capCentre);
        }
        const geF3v candidate = capCentre + towards * radius;
        if (!polyhedron.containsPoint(candidate))
            continue;
        moWorkPools& pools = moWorkPools::instance();
        geF3v* point = pools.points.acquire();
        *point = candidate;
        moHullVertex* vertex = pools.vertices.acquire();
        vertex->position = point;
        m_points.push_back(vertex);
        // The first face that succeeds ends the search, so a cap yields at most one rim point.
        return true;
    }
    return false;
}

bool moHullCylinderTester::capPass(moCylinderInstance& cylinder, moConvexHull& polyhedron, enContactSink* contacts)
{
    m_points.clear();
    m_unused.clear();
    const bool first = findRimPoint(cylinder.firstCap, cylinder.firstCapCentre, cylinder.radius, polyhedron);
    if (!contacts && first)
        return true;
    const bool second = findRimPoint(cylinder.secondCap, cylinder.secondCapCentre, cylinder.radius, polyhedron);
    if (!contacts)
        return second;

    const float thickness = moPlaneThickness::get();
    const float restitution = moPairRestitution(cylinder.body, polyhedron.body());
    const float friction = moPairFriction(cylinder.body, polyhedron.body());
    for (const moHullVertex* rim : m_points)
    {
        const geF3v& p = *rim->position;
        const geF3v u = moRelativeVelocity(cylinder.body, polyhedron.body(), p);
        const moHullFace* face = polyhedron.rayFace(p, u);
        // Keeps only a face that has the cylinder's centre in front of it by at least the plane
        // thickness; the negated comparison also rejects a NaN distance.
        if (!face || !(face->signedDistance(cylinder.centre) >= thickness))
            continue;
        const float s = face->signedDistance(p);
        // Depth over speed along the normal gives the time since the crossing: -0.02 / -2 is 0.01.
        contacts->addContact(cylinder.body, polyhedron.body(), p, face->normal, std::fabs(s / dot(face->normal, u)),
            std::fabs(s), restitution, friction, enContactSink::kPointContact, geF3v::zero, geF3v::zero, cylinder.tag,
            polyhedron.tag());
    }
    // Counts the points found, including those skipped above, so true does not promise that a
    // contact was added.
    return !m_points.empty();
}

bool moHullCylinderTester::vertexPass(moCylinderInstance& cylinder, moConvexHull& polyhedron, enContactSink* contacts)
{
    m_points.clear();
    m_unused.clear();
    for (int i = 0; i < polyhedron.vertexCount(); ++i)
    {
        moHullVertex* vertex = polyhedron.vertex(i);
        if (!cylinder.containsPoint(*vertex->position))
            continue;
        if (!contacts)
            return true;
        m_points.push_back(vertex);
    }
    if (!contacts)
        return false;

    // The body owning the point goes first, here the polyhedron, and the tags and relative
    // velocity follow that order, the reverse of the cap pass.
    const float restitution = moPairRestitution(polyhedron.body(), cylinder.body);
    const float friction = moPairFriction(polyhedron.body(), cylinder.body);
    for (const moHullVertex* vertex : m_points)
    {
        const geF3v& p = *vertex->position;
        const geF3v u = moRelativeVelocity(polyhedron.body(), cylinder.body, p);
        geF3v surface, normal;
        if (!cylinder.entryPoint(p, u, surface, normal))
            continue;
        // Signed distance of the vertex from the plane through the entry point, square to the
        // normal there.
        const float s = dot(normal, p) - dot(normal, surface);
        contacts->addContact(polyhedron.body(), cylinder.body, p, normal, std::fabs(s / dot(normal, u)), std::fabs(s),
            restitution, friction, enContactSink::kPointContact, geF3v::zero, geF3v::zero, polyhedron.tag(),
            cylinder.tag);
    }
    return !m_points.empty();
}
