#include "physics/vehicle/gaVehicleForceRegistrar.h"

#include "physics/vehicle/gaCar.h"
#include "physics/vehicle/gaVehicleMath_local.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float kAxisNoise = 0.001f;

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

// The wheels' ground contact up to their loads: after the engine, the first
// terms of a whole evaluation and of a primed one. The integrator's first
// whole evaluation mostly sees the primed one's body again, so the primed
// one keeps what the mount and ground terms gave.
void leadingTerms(gaCar& car, float h, Evaluation evaluation)
{
    if (evaluation == Evaluation::Primed)
    {
        car.primedBody().keep(car.body());
        forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel&) { w.updateMountOffset(); });
        forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel&) { w.updateGeometry(); });
        forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel&) { w.keepPrimedGeometry(); });
    }
    else
    {
        // Each wheel's two terms read only that wheel and the body.
        const bool primedBody = car.primedBody().matches(car.body());
        forEachWheel(car, [primedBody](gaVehicleWheel& w, gaVehicleWheel&) {
            if (primedBody && w.takePrimedGeometry())
                return;
            w.updateMountOffset();
            w.updateGeometry();
        });
    }
    forEachWheel(car, [h](gaVehicleWheel& w, gaVehicleWheel&) { w.updateCompressionRate(h); });
    forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel& p) { w.updateLoad(p); });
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
    leadingTerms(car, h, Evaluation::Whole);
    forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel& p) { w.updateSuspensionForce(p); });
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
    leadingTerms(car, h, Evaluation::Primed);
    forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel&) { w.updateSteerAngle(); });
    forEachWheel(car, [](gaVehicleWheel& w, gaVehicleWheel&) { w.primeTyre(); });
}

void gaVehicleForceRegistrar::sumBodyForces(gaCar& car)
{
    gaRigidBody& body = car.body();
    const geF3v up = filteredUp(body.worldYAxis);
    geF3v force;
    geF3v torque;
    for (const gaVehicleWheel& wheel : car.wheelSet())
    {
        const geF3v at = wheel.evaluationMountPoint() + body.worldYAxis * (wheel.appPointOffset - wheel.radius);
        const geF3v lever = at - body.position;
        const gaTyreParams& tyre = wheel.surfaceParams();
        geF3v w = up * wheel.suspensionForce + wheel.longitudinalForce + wheel.lateralForce;
        w += wheel.contactNormal * (wheel.bumpExcess * tyre.InflationStiffness);
        w -= wheel.contactNormal * (wheel.bumpSpeed * tyre.InflationStiffnessDamping);
        force += w;
        torque += cross(lever, w);
        // The aligning moment is a couple about the up axis: it turns the
        // car but pushes it nowhere. As a lone force at the lever the
        // mirrored moments of a cambered axle would add up to a push that
        // makes a standing car creep.
        torque += up * wheel.aligningMoment;
    }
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
