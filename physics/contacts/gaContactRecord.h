#pragma once
// One touching point between two rigid bodies in one sub-step, and the
// scratch area in which a contact solver gathers the changes for its two
// bodies before applying them. Records are pooled and recycled by the
// contact set; they never own their bodies.

#include "core/geometry/geF3v.h"

#include <cstdint>

class gaRigidBody;

class gaContactRecord
{
public:
    static constexpr std::int32_t kUnclassified = 0;
    static constexpr std::int32_t kColliding = 1;
    static constexpr std::int32_t kResting = 3;
    static constexpr std::int32_t kSeparating = 4;

    // Stores the contact; accumulators, spares, normal velocity and class 0.
    void init(gaRigidBody* a, gaRigidBody* b, const geF3v& contactPoint, const geF3v& contactNormal,
        float time, float penetration, float pairRestitution, float pairFriction, std::int32_t edge,
        const geF3v& directionA, const geF3v& directionB, std::int32_t t1, std::int32_t t2);
    // The ten accumulators and both spares back to 0.
    void clearAccumulators();

    void addPositionA(const geF3v& displacement) { positionChangeA += displacement; }
    void addPositionB(const geF3v& displacement) { positionChangeB += displacement; }
    void addForceA(const geF3v& f) { forceA += f; }
    void addForceB(const geF3v& f) { forceB += f; }
    void addTorqueA(const geF3v& t) { torqueA += t; }
    void addTorqueB(const geF3v& t) { torqueB += t; }
    // Accumulates the change from the body's present velocities to these.
    void addVelocityA(const geF3v& newVelocity, const geF3v& newAngularVelocity);
    void addVelocityB(const geF3v& newVelocity, const geF3v& newAngularVelocity);

    // Adds the accumulators to A, then to B, and brings both momenta in line
    // with the new velocities; orientation is left alone and the
    // accumulators are kept.
    void apply() const;

    // n · (ṗA − ṗB): negative while the bodies approach.
    float normalVelocity() const;

    geF3v point;  // world
    geF3v normal; // unit, from B towards A
    float penetrationTime = 0.0f; // s
    float depth = 0.0f;           // m, not negative
    float restitution = 0.0f;
    float friction = 0.0f;
    std::int32_t edgeContact = 0; // non-zero for edge on edge
    geF3v edgeA;
    geF3v edgeB;
    std::int32_t tag1 = -1;
    std::int32_t tag2 = -1;
    gaRigidBody* bodyA = nullptr;
    gaRigidBody* bodyB = nullptr;
    geF3v positionChangeA;
    geF3v positionChangeB;
    geF3v velocityChangeA;
    geF3v velocityChangeB;
    geF3v spinChangeA;
    geF3v spinChangeB;
    geF3v forceA;
    geF3v forceB;
    geF3v torqueA;
    geF3v torqueB;
    std::int32_t spare1 = 0;
    std::int32_t spare2 = 0;
    float relativeNormalVelocity = 0.0f; // m/s, as the classification found it
    std::int32_t contactClass = kUnclassified;
};

// The pool's reset: a record goes back with its accumulators cleared.
struct gaContactRecordReset
{
    void operator()(gaContactRecord& record) const { record.clearAccumulators(); }
};
