#pragma once
// Puts a car's simulated parts on its integrator (body, wheels 0 to 3 and
// engine, as one object) and holds the car's force callback: the nine force
// terms that, at each evaluation of the car's rates, bring the engine, the
// wheels and finally the body's force and torque up to date. Stateless;
// allocates nothing per evaluation.

#include "core/geometry/geF3v.h"

class gaCar;
class gaSimObject;

class gaVehicleForceRegistrar
{
public:
    void add(gaCar& car) const;
    void remove(gaCar& car) const;

    // The force callback; userData is the car. Only the compression rate
    // uses the step h.
    static void bodyForces(void* userData, gaSimObject& object, float time, float h);
    // The prime callback: of the terms, what the next evaluation reads from
    // this one (the engine's brake split, the wheels' contact points, slope
    // torques and grip limits, and a wheel the brakes hold stopped), at the
    // cost of the terms that lead there, without the tyre forces or the
    // body's sums.
    static void primeForces(void* userData, gaSimObject& object, float time, float h);
    // Term 9: the body's force and torque from the wheels (at the mount
    // offsets their evaluation took), gravity and down-force, into its first
    // accumulators.
    static void sumBodyForces(gaCar& car);
    // The down-force magnitude along -up (N); negative is a lift.
    static float downForce(const gaCar& car, const geF3v& up);
};
