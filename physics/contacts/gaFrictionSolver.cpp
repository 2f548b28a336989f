#include "physics/contacts/gaFrictionSolver.h"

#include "physics/contacts/gaContactFilter.h"
#include "physics/contacts/gaContactKinematics_local.h"
#include "physics/contacts/gaContactRecord.h"
#include "physics/contacts/gaContactSet.h"

#include <algorithm>
#include <cmath>

namespace
{
// The friction may stop the sliding within one game step, no faster.
constexpr float kGameStep = 0.033333335f; // s
constexpr long double kStoppingShare = 0.75L;
// Below this tangential speed a body has no sliding direction.
constexpr float kSlidingSpeed = 1e-6f; // m/s

// The acceleration of the body's point at r that its present forces and
// spin produce.
gaWideVector pointAcceleration(const gaRigidBody& body, const gaWideVector& r)
{
    const gaWideVector totalForce = gaWideVector(body.force) + body.contactForce;
    const gaWideVector totalTorque = gaWideVector(body.torque) + body.contactTorque;
    const gaWideVector omega = body.angularVelocity;
    return totalForce * body.inverseMass + cross(inverseInertiaTimes(body, totalTorque), r) +
           cross(omega, cross(omega, r)) +
           inverseInertiaTimes(body, cross(cross(gaWideVector(body.angularMomentum), omega), r));
}

// The acceleration of the body's point at r under a push of this force
// through that point.
gaWideVector pushResponse(const gaRigidBody& body, const gaWideVector& r, const gaWideVector& force)
{
    return force * body.inverseMass + cross(inverseInertiaTimes(body, cross(r, force)), r);
}

// How fast the normal turns: with B's spin for a face, from both edges'
// spins for an edge contact.
gaWideVector normalRate(const gaContactRecord& c)
{
    const gaWideVector omegaA = c.bodyA->angularVelocity;
    const gaWideVector omegaB = c.bodyB->angularVelocity;
    const gaWideVector n = c.normal;
    if (c.edgeContact == 0)
        return cross(omegaB, n);
    const gaWideVector edgeA = c.edgeA;
    const gaWideVector edgeB = c.edgeB;
    const gaWideVector z = cross(cross(omegaA, edgeA), edgeB) + cross(edgeA, cross(omegaB, edgeB));
    return (z - n * dot(z, n)) / lengthOf(cross(edgeA, edgeB));
}

// The friction force on one body: against its own tangential point
// velocity, at most |bound|, signed as the bound.
geF3v frictionForce(const gaRigidBody& body, const gaWideVector& pointVel, const gaWideVector& n, long double bound)
{
    const gaWideVector tangential = pointVel - n * dot(pointVel, n);
    const long double speed = lengthOf(tangential);
    long double magnitude = std::min(std::fabs(bound), std::fabs(kStoppingShare * body.mass * speed / kGameStep));
    if (!(bound > 0.0L))
        magnitude = -magnitude;
    const gaWideVector direction = speed >= kSlidingSpeed ? tangential / speed : gaWideVector();
    return (direction * -magnitude).rounded();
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
    const gaWideVector n = c.normal;
    const gaWideVector rA = gaWideVector(c.point) - a.position;
    const gaWideVector rB = gaWideVector(c.point) - b.position;
    const gaWideVector pointVelA = pointVelocity(a, c.point);
    const gaWideVector pointVelB = pointVelocity(b, c.point);

    const long double freeAcceleration = dot(n, pointAcceleration(a, rA) - pointAcceleration(b, rB)) +
                                         2.0L * dot(normalRate(c), pointVelA - pointVelB);
    const long double selfCoupling = dot(n, pushResponse(a, rA, n) - pushResponse(b, rB, -n));
    const long double bound = freeAcceleration < 0.0L ? c.friction * (-freeAcceleration / selfCoupling) : 0.0L;

    const geF3v onA = frictionForce(a, pointVelA, n, bound);
    c.addForceA(onA);
    c.addTorqueA(cross(rA, onA).rounded());
    const geF3v onB = frictionForce(b, pointVelB, n, bound);
    c.addForceB(onB);
    c.addTorqueB(cross(rB, onB).rounded());
}
