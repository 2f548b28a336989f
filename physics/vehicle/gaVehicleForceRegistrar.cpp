#include "physics/vehicle/gaVehicleForceRegistrar.h"

#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaLanes_local.h"
#include "physics/vehicle/gaVehicleMath_local.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
constexpr float kAxisNoise = 0.001f;
constexpr std::uint32_t kEveryWheel = (1U << gaVehicle::kWheelCount) - 1;

// A 3-vector's x, y, z in the first three lanes of one vector: each lane's
// add, subtract and multiply round as the scalar one does, so a sum of
// vectors taken this way keeps every component's operations and order.
gaLanes xyzLanes(const geF3v& v)
{
    return gaLanes{v.x, v.y, v.z, 0.0f};
}

geF3v xyzOf(gaLanes v)
{
    return {v[0], v[1], v[2]};
}

// cross(a, b) lane by lane: x = a.y·b.z − a.z·b.y, and so on, as geF3v's.
gaLanes crossLanes(gaLanes a, gaLanes b)
{
    const gaLanes aYzx = __builtin_shufflevector(a, a, 1, 2, 0, 3);
    const gaLanes aZxy = __builtin_shufflevector(a, a, 2, 0, 1, 3);
    const gaLanes bYzx = __builtin_shufflevector(b, b, 1, 2, 0, 3);
    const gaLanes bZxy = __builtin_shufflevector(b, b, 2, 0, 1, 3);
    return aYzx * bZxy - aZxy * bYzx;
}

// The body's up axis without its smallest components, as a unit vector.
geF3v filteredUp(const geF3v& up)
{
    geF3v f = up;
    for (float* c : {&f.x, &f.y, &f.z})
        if (*c > -kAxisNoise && *c < kAxisNoise)
            *c = 0.0f;
    return gaUnitOrZero(f);
}

// Both wheels of an axle, each with its partner.
template <typename Term> void forEachWheel(gaCar& car, Term term)
{
    for (int w = 0; w < gaVehicle::kWheelCount; ++w)
        term(car.wheel(w), car.wheel(w ^ 1));
}

enum class Evaluation
{
    Primed,
    Whole
};

// The wheels' ground contact up to their compression: after the engine, the
// first terms of a whole evaluation and of a primed one. The integrator's first
// whole evaluation mostly sees the primed one's body again, so the primed
// one keeps what the mount and ground terms gave.
void leadingTerms(gaCar& car, Evaluation evaluation)
{
    if (evaluation == Evaluation::Primed)
    {
        car.primedBody().keep(car.body());
        gaVehicleWheel::updateMountOffsets(car.wheelSet(), kEveryWheel);
        gaVehicleWheel::updateGeometries(car.wheelSet(), kEveryWheel);
        forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel&) { w.keepPrimedGeometry(); });
    }
    else
    {
        // Each wheel's two terms read only that wheel and the body, so the
        // wheels that take what the primed evaluation gave can go first.
        const bool primedBody = car.primedBody().matches(car.body());
        std::uint32_t geometryDue = 0;
        for (int w = 0; w < gaVehicle::kWheelCount; ++w)
        {
            gaVehicleWheel& wheel = car.wheel(w);
            if (primedBody && wheel.takePrimedGeometry())
                continue;
            geometryDue |= 1U << w;
        }
        if (geometryDue != 0)
        {
            gaVehicleWheel::updateMountOffsets(car.wheelSet(), geometryDue);
            gaVehicleWheel::updateGeometries(car.wheelSet(), geometryDue);
        }
    }
}
} // namespace

void gaVehicleForceRegistrar::add(gaCar& car) const
{
    gaIntegrator& integrator = car.integrator();
    gaCarMotion& motion = car.motion();
    // The body's callback brings the wheels and the engine up to date, so
    // they have no force callback of their own for an evaluation to call.
    car.body().setForceCallback(&bodyForces, &car, &primeForces);
    motion.integratorIndex = integrator.addObject(&motion, &gaCarMotion::bodyForce, &motion, &gaCarMotion::bodyPrime);
    car.body().integratorIndex = motion.integratorIndex;
    for (gaVehicleWheel& wheel : car.wheelSet())
        wheel.integratorIndex = motion.integratorIndex;
    car.engine().integratorIndex = motion.integratorIndex;
}

void gaVehicleForceRegistrar::remove(gaCar& car) const
{
    car.integrator().removeObject(&car.motion());
}

void gaVehicleForceRegistrar::bodyForces(void* userData, gaSimObject&, float, float h)
{
    gaCar& car = *static_cast<gaCar*>(userData);
    car.engine().updateTorque(car.controls().throttle);
    leadingTerms(car, Evaluation::Whole);
    gaVehicleWheel::updateSpringsAndSuspensionForces(car.wheelSet(), h);
    forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel&) { w.updateSteerAngle(); });
    forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel&) { w.updateCamber(); });
    gaVehicleWheel::updateTyreForces(car.wheelSet());
    sumBodyForces(car);
}

void gaVehicleForceRegistrar::primeForces(void* userData, gaSimObject&, float, float h)
{
    gaCar& car = *static_cast<gaCar*>(userData);
    // Of the engine's term only the brake split is read before the next
    // evaluation's engine term replaces it all.
    car.engine().drivetrain().updateBrakes();
    leadingTerms(car, Evaluation::Primed);
    gaVehicleWheel::updateSprings(car.wheelSet(), h);
    forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel&) { w.updateSteerAngle(); });
    gaVehicleWheel::primeTyres(car.wheelSet());
}

void gaVehicleForceRegistrar::sumBodyForces(gaCar& car)
{
    gaRigidBody& body = car.body();
    const geF3v up = filteredUp(body.worldYAxis);
    // Each wheel's vectors in lanes, every component's sum in wheel order as
    // a geF3v sum would take it.
    const gaLanes upLanes = xyzLanes(up);
    const gaLanes centre = xyzLanes(body.position);
    const gaLanes bodyUp = xyzLanes(body.worldYAxis);
    gaLanes forceLanes = gaEveryLane(0.0f);
    gaLanes torqueLanes = gaEveryLane(0.0f);
    for (const gaVehicleWheel& wheel : car.wheelSet())
    {
        const gaLanes at = (centre + xyzLanes(wheel.mountOffset)) + bodyUp * gaEveryLane(wheel.appPointOffset - wheel.radius);
        const gaLanes lever = at - centre;
        const gaTyreParams& tyre = wheel.surfaceParams();
        const gaLanes normal = xyzLanes(wheel.contactNormal);
        gaLanes w = upLanes * gaEveryLane(wheel.suspensionForce) + xyzLanes(wheel.longitudinalForce) + xyzLanes(wheel.lateralForce);
        w += normal * gaEveryLane(wheel.bumpExcess * tyre.InflationStiffness);
        w -= normal * gaEveryLane(wheel.bumpSpeed * tyre.InflationStiffnessDamping);
        forceLanes += w;
        torqueLanes += crossLanes(lever, w);
        // The aligning moment is a couple about the up axis: it turns the
        // car but pushes it nowhere. As a lone force at the lever the
        // mirrored moments of a cambered axle would add up to a push that
        // makes a standing car creep.
        torqueLanes += upLanes * gaEveryLane(wheel.aligningMoment);
    }
    geF3v force = xyzOf(forceLanes);
    const geF3v torque = xyzOf(torqueLanes);
    force.y -= body.mass * body.gravity;
    force -= up * downForce(car, up);
    body.force = force;
    body.torque = torque;
}

float gaVehicleForceRegistrar::downForce(const gaCar& car, const geF3v& up)
{
    const gaVehicleBody& holder = car.bodyHolder();
    const gaRigidBody& body = car.body();
    const float s0 = holder.minDownForceSpeed;
    const float s1 = holder.maxDownForceSpeed;
    // The speed range is only meaningful with a positive top (the default
    // set has none).
    if (s1 <= 0.0f)
        return 0.0f;
    const float v = dot(body.worldZAxis, body.velocity);
    const float direction = v > 0.0f ? 1.0f : -1.0f;
    const float s = std::clamp(std::fabs(v), s0, std::max(s0, s1));
    const float upright = up.y > 0.0f ? up.y : 0.0f;
    return body.gravity * (holder.downForceCoeff * ((s - s0) * direction / s1) * body.mass) * upright;
}
