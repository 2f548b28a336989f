#pragma once
// A free rigid body: position, orientation quaternion and linear and angular
// momentum as its thirteen state variables, with everything the contact
// solvers read and write beside them (mass and inertia, velocities, force
// and contact accumulators, the pose saved at the start of a sub-step and
// the rest counter). Collision sees it through enCollisionBody. Arithmetic
// is carried at extended precision and stored into the float fields.

#include "core/collision/enCollisionBody.h"
#include "core/text/enName.h"
#include "core/geometry/geF33m.h"
#include "core/geometry/geF3v.h"
#include "core/geometry/geF4q.h"
#include "physics/simulation/gaSimObject.h"
#include "physics/simulation/gaWorldInertia.h"

#include <memory>

class enEntity;
class gaIntegrator;

class gaRigidBody : public gaSimObject, public enCollisionBody
{
public:
    static constexpr std::int32_t kStateCount = 13;
    static constexpr float kDefaultGravity = 9.81f; // m/s²

    // Bound to the named entity; its transform key is found now, or stays
    // the null name. Unusable until reset.
    explicit gaRigidBody(enName entity);
    ~gaRigidBody() override;

    // Position 3, orientation 4 (w, x, y, z), linear momentum 3, angular
    // momentum 3; the rates are v, ½(0, ω)⊗q, force + contact force and
    // torque + contact torque.
    void computeRates(std::span<float> rates) override;
    void getState(std::span<float> state) const override;
    void setState(std::span<const float> state) override;
    // updateDerived is skipped when the body holds, bit for bit, what the
    // last one read and gave, under the same floating-point controls: it
    // would give all of it again.
    void reinstall(std::span<float> state) override;
    // Unit mass and inertia, at rest at the origin, awake.
    void reset() override;

    // A fixed obstacle: inverse mass and inverse inertia zero (the mass stays
    // 1), at rest, not movable, disabled.
    void makeStatic();
    // Gives the body its own integrator in that mode, with gravity as force.
    void createIntegrator(std::int32_t mode);
    gaIntegrator* getIntegrator() const { return m_integrator.get(); }
    // The default force callback: force = (0, −gravity·mass, 0); the torque
    // accumulator is left alone. userData is the body.
    static void applyGravity(void* userData, gaSimObject& object, float time, float step);

    // Velocity, orientation (normalised), matrix, inverse world inertia,
    // angular velocity and world axes from the state.
    void updateDerived();
    // Stores ω and sets the angular momentum that gives it.
    void setAngularVelocity(const geF3v& omega);
    // The rest clamp: slow enough, the body goes back to its saved pose (its
    // momenta untouched) and the counter grows; else the counter is 0.
    void settle();
    // Publishes the model origin's pose as the broker Matrix under the
    // transform key.
    void writeBack() const;
    // A pose the body ends the coming step in, whatever the step made of it
    // (a replay shows its cars as they were recorded, through resets and
    // crashes). Taken once, by takePinnedPose after the step; the momenta stay.
    void pinPose(const geF3v& at, const geF4q& turned);
    // False when no pose was pinned since the last take.
    bool takePinnedPose();

    // The pose is these fields, whatever the body's type: a pose kept by
    // its bits is the body's pose.
    const geF3v& bodyPosition() const final { return position; }
    const geF33m& bodyOrientation() const final { return orientationMatrix; }
    const geF3v& bodyCentreOfMassOffset() const final { return centreOfMassOffset; }
    const geF3v& bodyVelocity() const override { return velocity; }
    const geF3v& bodyAngularVelocity() const override { return angularVelocity; }
    float bodyRestitution() const override { return restitution; }
    float bodyFriction() const override { return slidingFriction; }

    float gravity = 0.0f;     // m/s², used by applyGravity
    float mass = 0.0f;        // kg
    float inverseMass = 0.0f; // 1/kg; 0 for a static body
    geF33m bodyInertia = geF33m::identity;
    geF33m inverseBodyInertia = geF33m::identity; // zero for a static body
    geF33m inverseWorldInertia = geF33m::identity; // R·I⁻¹·Rᵀ
    geF3v centreOfMassOffset; // from the model origin, body axes
    geF3v position;           // of the centre of mass, world
    geF4q orientation = geF4q::identity;
    geF33m orientationMatrix = geF33m::identity; // R: world = R·body
    geF3v worldYAxis = geF3v::unitY;
    geF3v worldXAxis = geF3v::unitX;
    geF3v worldZAxis = geF3v::unitZ;
    geF3v linearMomentum;  // P
    geF3v angularMomentum; // L, world axes
    geF3v velocity;        // P / m
    geF3v angularVelocity; // R·I⁻¹·Rᵀ·L
    // The pose at the start of the sub-step, written by the physics manager.
    geF4q savedOrientation = geF4q::identity;
    geF3v savedPosition;
    geF33m savedOrientationMatrix = geF33m::identity;
    geF3v savedVelocity;
    geF3v savedAngularVelocity;
    geF3v force;         // external, written by the force callback
    geF3v torque;        // external
    geF3v contactForce;  // from the contact solvers, this sub-step
    geF3v contactTorque; // from the contact solvers, this sub-step
    float restitution = 0.0f;
    float slidingFriction = 0.0f;
    std::int32_t restCounter = 0; // consecutive sub-steps clamped at rest
    std::uint8_t movable = 0;     // the position correction moves only movable bodies
    std::int32_t collisionTag = -1;
    enName entityName;
    // Kept for the physics manager and the landscape collision.
    enEntity* landscapeLink = nullptr;
    enName transformKey; // "Physics/<entity>/Transform", or null
    bool posePinned = false;
    geF3v pinnedPosition;
    geF4q pinnedOrientation = geF4q::identity;

private:
    // What updateDerived read and gave beyond what the world inverse inertia
    // keeps (the rotation, the body's inverse inertia, the x87 control word
    // and their product).
    struct Derivation
    {
        geF3v linearMomentum;
        geF3v angularMomentum;
        geF3v velocity;
        geF3v angularVelocity;
        geF4q orientation; // as normalised
        float mass = 0.0f;
        std::uint32_t sseControl = 0;
        bool made = false;
    };

    // The three world axes from the orientation matrix.
    void updateAxes();
    // Whether the body holds what the last updateDerived read and gave.
    bool derivationHeld() const;
    // Momenta, velocities and every force and torque accumulator zero.
    void stopMotion();

    std::unique_ptr<gaIntegrator> m_integrator;
    gaWorldInertia m_worldInverseInertia; // for the angular velocity from L
    gaWorldInertia m_worldInertia;        // for L from a given angular velocity
    Derivation m_derivation;
};
