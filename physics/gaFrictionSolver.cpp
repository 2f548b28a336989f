#include "physics/gaFrictionSolver.h"

#include "physics/gaContactFilter.h"
#include "physics/gaContactKinematics_local.h"
#include "physics/gaContactRecord.h"
#include "physics/gaContactSet.h"

#include <algorithm>
#include <cmath>

namespace
{
// The friction may stop the sliding within one game step, no faster.
constexpr float kGameStep = 0.033333335f; // s
constexpr float kStoppingShare = 0.75f;
// Below this tangential speed a body has no sliding direction.
constexpr float kSlidingSpeed = 1e-6f; // m/s

// The acceleration of the body's point at r that its present forces and
// spin produce.
geF3v pointAcceleration(const gaRigidBody& body, const geF3v& r)
{
    const geF3v totalForce = body.force + body.contactForce;
    const geF3v totalTorque = body.torque + body.contactTorque;
    const geF3v& omega = body.angularVelocity;
    return totalForce * body.inverseMass + cross(inverseInertiaTimes(body, totalTorque), r) +
           cross(omega, cross(omega, r)) +
           inverseInertiaTimes(body, cross(cross(body.angularMomentum, omega), r));
}

// The acceleration of the body's point at r under a push (force, torque).
geF3v pushResponse(const gaRigidBody& body, const geF3v& r, const geF3v& force)
{
    return force * body.inverseMass + cross(inverseInertiaTimes(body, cross(r, force)), r);
}

// How fast the normal turns: with B's spin for a face, from both edges'
// spins for an edge contact.
geF3v normalRate(const gaContactRecord& c)
{
    const geF3v& omegaA = c.bodyA->angularVelocity;
    const geF3v& omegaB = c.bodyB->angularVelocity;
    if (c.edgeContact == 0)
        return cross(omegaB, c.normal);
    const geF3v z = cross(cross(omegaA, c.edgeA), c.edgeB) + cross(c.edgeA, cross(omegaB, c.edgeB));
    const float l = cross(c.edgeA, c.edgeB).length();
    return (z - c.normal * dot(z, c.normal)) / l;
}

// The friction force on one body: against its own tangential point
// velocity, at most |bound|, signed as the bound.
geF3v frictionForce(const gaRigidBody& body, const geF3v& pointVel, const geF3v& normal, float bound)
{
    const geF3v tangential = pointVel - normal * dot(pointVel, normal);
    const float speed = tangential.length();
    float magnitude = std::min(std::fabs(bound), std::fabs(kStoppingShare * body.mass * speed / kGameStep));
    if (!(bound > 0.0f))
        magnitude = -magnitude;
    const geF3v direction = speed >= kSlidingSpeed ? tangential / speed : geF3v::zero;
    return direction * -magnitude;
}
} // namespace

void gaFrictionSolver::solve(gaContactSet& set, gaContactFilter& filter, float /*threshold*/, float /*step*/)
{
    filter.saveList(set);
    std::vector<gaContactRecord*>& entries = set.contacts().entries();
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i)
    {
        gaContactRecord* record = entries[i];
        if (record == nullptr)
            continue;
        record->clearAccumulators();
        if (record->contactClass == gaContactRecord::kColliding)
        {
            addFriction(*record);
            filter.skipPair(*record, i, set);
        }
        record->apply();
        set.add(*record);
    }
    entries = filter.savedList();
}

void gaFrictionSolver::addFriction(gaContactRecord& c)
{
    const gaRigidBody& a = *c.bodyA;
    const gaRigidBody& b = *c.bodyB;
    const geF3v& n = c.normal;
    const geF3v rA = c.point - a.position;
    const geF3v rB = c.point - b.position;
    const geF3v pointVelA = pointVelocity(a, c.point);
    const geF3v pointVelB = pointVelocity(b, c.point);

    const float freeAcceleration = dot(n, pointAcceleration(a, rA) - pointAcceleration(b, rB)) +
                                   2.0f * dot(normalRate(c), pointVelA - pointVelB);
    const float selfCoupling = dot(n, pushResponse(a, rA, n) - pushResponse(b, rB, -n));
    const float bound = freeAcceleration < 0.0f ? c.friction * (-freeAcceleration / selfCoupling) : 0.0f;

    const geF3v onA = frictionForce(a, pointVelA, n, bound);
    c.addForceA(onA);
    c.addTorqueA(cross(rA, onA));
    const geF3v onB = frictionForce(b, pointVelB, n, bound);
    c.addForceB(onB);
    c.addTorqueB(cross(rB, onB));
}
