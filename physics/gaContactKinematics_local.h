#pragma once
// The small body kinematics that the contact record and the solvers share.

#include "core/geF3v.h"
#include "physics/gaRigidBody.h"

// ṗ = v + ω × r, the velocity of the body at a world point.
inline geF3v pointVelocity(const gaRigidBody& body, const geF3v& point)
{
    return body.velocity + cross(body.angularVelocity, point - body.position);
}

// I⁻¹·v in world axes; zero for a fixed body.
inline geF3v inverseInertiaTimes(const gaRigidBody& body, const geF3v& v)
{
    geF3v out;
    body.inverseWorldInertia.transform(out, v);
    return out;
}

// Kinetic energy ½ (ω · L + v · P).
inline float kineticEnergy(const gaRigidBody& body)
{
    return 0.5f * (dot(body.angularVelocity, body.angularMomentum) + dot(body.velocity, body.linearMomentum));
}
