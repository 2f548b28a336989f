/*
 * Gathers a solver's changes for two bodies in the record and writes them to the bodies together.
 * Until apply runs, the bodies keep their state, so the velocity accumulators and normalVelocity
 * measure against the old motion. apply leaves the accumulators filled, so calling it again
 * without clearAccumulators adds the same changes twice.
 */
#include "physics/contacts/gaContactRecord.h"

#include "physics/contacts/gaContactKinematics_local.h"
#include "physics/simulation/gaRigidBody.h"

namespace
{
void applyTo(gaRigidBody& body, const geF3v& positionChange, const geF3v& velocityChange,
    const geF3v& spinChange, const geF3v& force, const geF3v& torque)
{
    body.position += positionChange;
    body.velocity += velocityChange;
    // Momentum is recomputed from the new velocity rather than incremented, so the two cannot
    // drift apart.
    body.linearMomentum = body.velocity * body.mass;
    body.setAngularVelocity(body.angularVelocity + spinChange);
    body.contactForce += force;
    body.contactTorque += torque;
}
} // namespace

void gaContactRecord::init(gaRigidBody* a, gaRigidBody* b, const geF3v& contactPoint,
    const geF3v& contactNormal, float time, float penetration, float pairRestitution, float pairFriction,
    std::int32_t edge, const geF3v& directionA, const geF3v& directionB, std::int32_t t1, std::int32_t t2)
{
    bodyA = a;
    bodyB = b;
    point = contactPoint;
    normal = contactNormal;
    penetrationTime = time;
    depth = penetration;
    restitution = pairRestitution;
    friction = pairFriction;
    edgeContact = edge;
    edgeA = directionA;
    edgeB = directionB;
    tag1 = t1;
    tag2 = t2;
    clearAccumulators();
    // The pool's reset clears only the accumulators, so a recycled record still holds its last
    // contact's velocity and class here.
    relativeNormalVelocity = 0.0f;
    contactClass = kUnclassified;
}

void gaContactRecord::clearAccumulators()
{
    positionChangeA = positionChangeB = geF3v::zero;
    velocityChangeA = velocityChangeB = geF3v::zero;
    spinChangeA = spinChangeB = geF3v::zero;
    forceA = forceB = geF3v::zero;
    torqueA = torqueB = geF3v::zero;
    spare1 = spare2 = 0;
}

void gaContactRecord::addVelocityA(const geF3v& newVelocity, const geF3v& newAngularVelocity)
{
    // Each call adds a difference from the unchanged body velocity: at 2 m/s, targets of 3 and 5
    // accumulate 1 + 3, and apply then gives 6.
    velocityChangeA += newVelocity - bodyA->velocity;
    spinChangeA += newAngularVelocity - bodyA->angularVelocity;
}

void gaContactRecord::addVelocityB(const geF3v& newVelocity, const geF3v& newAngularVelocity)
{
    velocityChangeB += newVelocity - bodyB->velocity;
    spinChangeB += newAngularVelocity - bodyB->angularVelocity;
}

void gaContactRecord::apply() const
{
    applyTo(*bodyA, positionChangeA, velocityChangeA, spinChangeA, forceA, torqueA);
    applyTo(*bodyB, positionChangeB, velocityChangeB, spinChangeB, forceB, torqueB);
}

float gaContactRecord::normalVelocity() const
{
    return static_cast<float>(dot(gaWideVector(normal), pointVelocity(*bodyA, point) - pointVelocity(*bodyB, point)));
}
