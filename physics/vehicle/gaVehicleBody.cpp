/*
 * Fills the rigid body's constants from the vehicle description, places and slows the body, and
 * works out its hull drag and waterline. The description must be set before init, and the vehicle
 * before updateDrag or updateWater. Those two leave their results in the object's own fields and
 * do not push the body themselves.
 */
#include "physics/vehicle/gaVehicleBody.h"

#include "collision/hulls/moHullInstance.h"
#include "collision/hulls/moHullSphere.h"
#include "collision/primitives/moPlaneThickness.h"
#include "core/collision/enCollisionServices.h"
#include "core/collision/enSurfaceCache.h"
#include "core/collision/enSurfaceTypeParser.h"
#include "physics/vehicle/gaCar.h"
#include "physics/contacts/gaContactKinematics_local.h"
#include "physics/simulation/gaHullDrag.h"
#include "physics/simulation/gaRigidBody.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicle/gaVehicleMath_local.h"

#include <limits>

namespace
{
constexpr const char* kVehicleBodyBodySurface = "$surfacetype(metal)";
} // namespace

void gaVehicleBody::init()
{
    const gaVehicleChassisParams& chassis = description->chassis;
    aerodynamicDragCoeff = chassis.AerodynamicDragCoeff;
    minDownForceSpeed = chassis.MinAerodynamicDownForceSpeed;
    maxDownForceSpeed = chassis.MaxAerodynamicDownForceSpeed;
    downForceCoeff = chassis.AerodynamicDownForceCoeff;

    m_body.reset();
    const float m = sprungMass();
    m_body.mass = m;
    // The sprung mass must not be zero, so the total has to exceed the four unsprung masses.
    m_body.inverseMass = 1.0f / m;
    const geF3v diagonal = inertia();
    m_body.bodyInertia.setDiagonal(diagonal.x, diagonal.y, diagonal.z);
    m_body.bodyInertia.inverse(m_body.inverseBodyInertia);
    m_body.gravity = chassis.Gravity;
    if (const enSurfaceTypeParser* parser = enSurfaceTypeParser::instance())
    {
        m_body.restitution = parser->getRestitutionByTexture(enName(kVehicleBodyBodySurface));
        m_body.slidingFriction = parser->getFrictionByTexture(enName(kVehicleBodyBodySurface));
    }
    m_body.centreOfMassOffset = chassis.CentreOfGravity;
}

float gaVehicleBody::sprungMassOf(const gaVehicleDescription& description)
{
    // UnsprungMass is per wheel, so each axle counts twice: 1200 kg in total with 20 front and 25
    // rear leaves 1200 - 2 * 45 = 1110 kg.
    return description.chassis.TotalMass -
           2.0f * (description.frontAxle.UnsprungMass + description.rearAxle.UnsprungMass);
}

geF3v gaVehicleBody::inertiaOf(const gaVehicleDescription& description)
{
    const float m = sprungMassOf(description);
    const gaVehicleDimensions& d = description.dimensions;
    if (description.chassis.UseCuboidMOI)
        return {m * d.Length * d.Height * kOneTwelfth, m * d.Width * d.Length * kOneTwelfth,
            m * d.Width * d.Height * kOneTwelfth};
    // These are lengths (radii of gyration), not inertias: 1000 kg with a value of 1.2 gives 1440
    // kg·m².
    const geF3v& k = description.chassis.MomentOfInertia;
    return {m * k.x * k.x, m * k.y * k.y, m * k.z * k.z};
}

void gaVehicleBody::setTransform(const geF44m& transform)
{
    m_body.position = transform.position();
    m_body.savedPosition = m_body.position;
    // The rotation is transposed on the way: the transform keeps the axes in its rows, the body's
    // matrix in its columns.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m_body.orientationMatrix.m[r][c] = transform.m[c][r];
    m_body.orientation.fromMatrix33(m_body.orientationMatrix);
    // The momenta must be cleared before updateDerived, which takes the velocities from them.
    m_body.linearMomentum = geF3v();
    m_body.angularMomentum = geF3v();
    // Velocities, axes and world inertia from the new state.
    m_body.updateDerived();
    // The saved pose is made equal to the new one, so nothing of the place before the move
    // remains.
    m_body.savedOrientation = m_body.orientation;
    m_body.savedOrientationMatrix = m_body.orientationMatrix;
    m_body.disabled = false;
    m_body.restCounter = 0;
}

void gaVehicleBody::scaleVelocity(float factor)
{
    m_body.velocity *= factor;
    // Momentum has to change along with velocity, or the next updateDerived would bring the old
    // speed back. Spin is left as it was.
    m_body.linearMomentum = m_body.velocity * m_body.mass;
}

void gaVehicleBody::updateDrag()
{
    // Cleared first, so a car without an entity or hull reads zero and not the drag of an earlier
    // step.
    dragForce = geF3v();
    dragTorque = geF3v();
    enEntity* car = vehicle->findEntity();
    if (car == nullptr)
        return;
    if (moHullInstance* hull = enCollisionServices::instance().getRegistry().findHullInstance(car))
        gaHullDrag().compute(*hull, dragForce, dragTorque, aerodynamicDragCoeff);
}

void gaVehicleBody::updateWater()
{
    // Every early return below therefore means no water. waterNormal is not cleared and counts
    // only while inWater is true.
    waterlinePoints.clear();
    waterlineVelocities.clear();
    inWater = false;
    enEntity* landscape = vehicle->findLandscape();
    if (landscape == nullptr || gaSurfaceTypes::water() == gaSurfaceTypes::kNone)
        return;
    // Most stages have no water at all: no query would find any.
    if (!enSurfaceCache::instance().groundMayHave(landscape, gaSurfaceTypes::water()))
        return;
    enEntity* car = vehicle->findEntity();
    enCollisionRegistry& registry = enCollisionServices::instance().getRegistry();
    moHullInstance* hull = car != nullptr ? registry.findHullInstance(car) : nullptr;
    if (hull == nullptr)
        return;

    // Deep enough to reach any water the hull could touch.
    const float reach = hull->sphere ? hull->sphere->radius : 0.0f;
    const geF3v query = m_body.position - geF3v(0.0f, 1.0f, 0.0f) * reach;
    // Reused: the search runs for every car each step.
    static std::vector<enGroundTriangle> triangles;
    // The buffer is shared by all cars, so it is emptied before each search, and two calls must
    // not run at the same time.
    triangles.clear();
    enSurfaceCache::instance().resolveAll(landscape, query, triangles);
    const float thickness = moPlaneThickness::get();
    bool found = false;
    float best = std::numeric_limits<float>::max();
    geF3v normal;
    float distance = 0.0f;
    for (const enGroundTriangle& t : triangles)
    {
        if (t.surface != gaSurfaceTypes::water())
            continue;
        const geF3v& a = t.vertices[0];
        const geF3v& b = t.vertices[1];
        const geF3v& c = t.vertices[2];
        const geF3v n = gaUnitOrZero(cross(a - c, a - b));
        // The signed distance of the query point from the triangle's plane, negative when the
        // point is beneath it. With the body at height 0.3, a radius of 1.5 and flat water at 0
        // facing up, e = -1.2. The plane with the smallest such depth wins, provided the depth is
        // at least the plane thickness.
        const float e = dot(n, query) - dot(n, c);
        if (e <= -thickness && -e < best)
        {
            best = -e;
            normal = n;
            // The plane is stored as dot(n, p) + distance = 0, so flat water at height 2 has
            // distance -2.
            distance = -dot(n, c);
            found = true;
        }
    }
    if (!found || !registry.sectionHull(car, normal, distance, waterlinePoints))
        return;
    inWater = true;
    waterNormal = normal;
    for (const geF3v& q : waterlinePoints)
    {
        const geF3v w = pointVelocity(m_body, q).rounded();
        // A negative value means the point moves into the water. Taking away twice that part
        // mirrors it: with the normal straight up, (5, -2, 0) becomes (5, 2, 0).
        const float along = dot(normal, w);
        waterlineVelocities.push_back(along >= 0.0f ? w : w - normal * (2.0f * along));
    }
}
