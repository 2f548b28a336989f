#include "physics/simulation/gaRigidBody.h"

#include "collision/primitives/moPrecisionGuard.h"
#include "core/broker/enBroker.h"
#include "core/geometry/geF44m.h"
#include "core/geometry/geSameBits.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaIntegrator.h"
#include "physics/simulation/gaUnitQuaternion.h"

#include <cmath>

namespace
{
// A body slower than the sum of both thresholds is clamped at rest.
constexpr long double kRestLinearThreshold = 0.15L;  // m/s
constexpr long double kRestAngularThreshold = 0.15L; // rad/s

// M·v at extended precision, plus base (the zero vector by default).
geF3v transformed(const geF33m& m, const geF3v& v, const geF3v& base = geF3v::zero, long double sign = 1.0L)
{
    geF3v out;
    const float bases[3] = {base.x, base.y, base.z};
    float* const outs[3] = {&out.x, &out.y, &out.z};
    for (int i = 0; i < 3; ++i)
    {
        const long double product = static_cast<long double>(m.m[i][0]) * v.x +
                                    static_cast<long double>(m.m[i][1]) * v.y +
                                    static_cast<long double>(m.m[i][2]) * v.z;
        *outs[i] = static_cast<float>(bases[i] + sign * product);
    }
    return out;
}

long double lengthOf(const geF3v& v)
{
    const long double x = v.x, y = v.y, z = v.z;
    return std::sqrt(x * x + y * y + z * z);
}
} // namespace

gaRigidBody::gaRigidBody(enName entity) : entityName(entity)
{
    const enEntity* found = enEntityManager::instance().findEntity(entity);
    if (found != nullptr)
        transformKey = AISimulateeTransform::physicsTransformKey(*found);
}

gaRigidBody::~gaRigidBody() = default;

void gaRigidBody::computeRates(std::span<float> rates)
{
    rates[0] = velocity.x;
    rates[1] = velocity.y;
    rates[2] = velocity.z;

    // ½ (0, ω) ⊗ q
    const long double wx = angularVelocity.x, wy = angularVelocity.y, wz = angularVelocity.z;
    const long double qw = orientation.w, qx = orientation.x, qy = orientation.y, qz = orientation.z;
    rates[3] = static_cast<float>(0.5L * -(wx * qx + wy * qy + wz * qz));
    rates[4] = static_cast<float>(0.5L * (qw * wx + (wy * qz - wz * qy)));
    rates[5] = static_cast<float>(0.5L * (qw * wy + (wz * qx - wx * qz)));
    rates[6] = static_cast<float>(0.5L * (qw * wz + (wx * qy - wy * qx)));

    rates[7] = force.x + contactForce.x;
    rates[8] = force.y + contactForce.y;
    rates[9] = force.z + contactForce.z;
    rates[10] = torque.x + contactTorque.x;
    rates[11] = torque.y + contactTorque.y;
    rates[12] = torque.z + contactTorque.z;
}

void gaRigidBody::getState(std::span<float> state) const
{
    const float values[kStateCount] = {position.x, position.y, position.z, orientation.w, orientation.x,
        orientation.y, orientation.z, linearMomentum.x, linearMomentum.y, linearMomentum.z, angularMomentum.x,
        angularMomentum.y, angularMomentum.z};
    for (std::int32_t i = 0; i < kStateCount; ++i)
        state[static_cast<std::size_t>(i)] = values[i];
}

void gaRigidBody::setState(std::span<const float> state)
{
    position.set(state[0], state[1], state[2]);
    orientation.set(state[3], state[4], state[5], state[6]);
    linearMomentum.set(state[7], state[8], state[9]);
    angularMomentum.set(state[10], state[11], state[12]);
    updateDerived();
}

void gaRigidBody::reinstall(std::span<float> state)
{
    // setState would put back the very state just read.
    getState(state);
    if (!derivationHeld())
        updateDerived();
}

bool gaRigidBody::derivationHeld() const
{
    const Derivation& d = m_derivation;
    // Float by float: a copy of the column would be compared through memory.
    const auto isColumn = [this](const geF3v& axis, int i) {
        const auto& r = orientationMatrix.m;
        return geSameBits(axis.x, r[0][i]) && geSameBits(axis.y, r[1][i]) && geSameBits(axis.z, r[2][i]);
    };
    // The orientation the last one left, which normalising would keep now:
    // the rotation and all that follows from it are then made again alike.
    const std::uint16_t controlWord = moPrecisionGuard::controlWord();
    return d.made && geSameBits(orientation, d.orientation) && geSameBits(linearMomentum, d.linearMomentum) &&
           geSameBits(mass, d.mass) && geSameBits(velocity, d.velocity) &&
           geSameBits(angularMomentum, d.angularMomentum) && geSameBits(angularVelocity, d.angularVelocity) &&
           d.sseControl == moPrecisionGuard::sseControl() &&
           m_worldInverseInertia.gave(orientationMatrix, inverseBodyInertia, controlWord, inverseWorldInertia) &&
           isColumn(worldXAxis, 0) && isColumn(worldYAxis, 1) && isColumn(worldZAxis, 2) &&
           gaUnitQuaternion::keeps(orientation, controlWord);
}

void gaRigidBody::reset()
{
    gaSimObject::reset();
    stateCount = kStateCount;
    gravity = kDefaultGravity;
    mass = 1.0f;
    inverseMass = 1.0f;
    bodyInertia = geF33m::identity;
    inverseBodyInertia = geF33m::identity;
    inverseWorldInertia = geF33m::identity;
    centreOfMassOffset = geF3v::zero;
    position = geF3v::zero;
    orientation = geF4q::identity;
    orientationMatrix = geF33m::identity;
    updateAxes();
    stopMotion();
    savedPosition = geF3v::zero;
    savedOrientationMatrix = geF33m::identity;
    savedVelocity = geF3v::zero;
    savedAngularVelocity = geF3v::zero;
    restitution = 1.0f;
    slidingFriction = 1.0f;
    movable = 1;
    collisionTag = -1;
}

void gaRigidBody::makeStatic()
{
    mass = 1.0f;
    inverseMass = 0.0f;
    bodyInertia = geF33m::identity;
    inverseBodyInertia = geF33m::zero;
    inverseWorldInertia = geF33m::zero;
    stopMotion();
    movable = 0;
    disabled = true;
}

void gaRigidBody::stopMotion()
{
    linearMomentum = geF3v::zero;
    angularMomentum = geF3v::zero;
    velocity = geF3v::zero;
    angularVelocity = geF3v::zero;
    force = geF3v::zero;
    torque = geF3v::zero;
    contactForce = geF3v::zero;
    contactTorque = geF3v::zero;
}

void gaRigidBody::createIntegrator(std::int32_t mode)
{
    m_integrator = std::make_unique<gaIntegrator>(0);
    m_integrator->setMethod(mode);
    // Gravity depends on no earlier evaluation.
    m_integrator->addObject(this, &gaRigidBody::applyGravity, this, &gaSimObject::nothingToPrime);
}

void gaRigidBody::applyGravity(void* userData, gaSimObject& /*object*/, float /*time*/, float /*step*/)
{
    auto* body = static_cast<gaRigidBody*>(userData);
    if (body == nullptr)
        return;
    body->force.set(0.0f, static_cast<float>(-static_cast<long double>(body->gravity) * body->mass), 0.0f);
}

void gaRigidBody::updateDerived()
{
    const std::uint16_t controlWord = moPrecisionGuard::controlWord();
    Derivation& d = m_derivation;
    d.sseControl = moPrecisionGuard::sseControl();
    // A division by the mass, not a product with the inverse mass, which is
    // zero for a static body.
    d.linearMomentum = linearMomentum;
    d.mass = mass;
    linearMomentum.dividedCopy(velocity, mass);
    d.velocity = velocity;

    gaUnitQuaternion::normalise(orientation, controlWord);
    d.orientation = orientation;
    orientation.toMatrix33(orientationMatrix);
    // ω from the kept product's own floats, the copy after it: a wide load
    // of floats just stored one by one waits for the stores to retire.
    const geF33m& world = m_worldInverseInertia.of(orientationMatrix, inverseBodyInertia, controlWord);
    d.angularMomentum = angularMomentum;
    angularVelocity = transformed(world, angularMomentum);
    d.angularVelocity = angularVelocity;
    inverseWorldInertia = world;
    updateAxes();
    d.made = true;
}

void gaRigidBody::updateAxes()
{
    // R applied to the unit axes: its columns, read from the body's own
    // matrix (worldAxis reads the same through a virtual call, once per
    // axis on every state the integrator installs).
    const auto column = [this](int i) {
        return geF3v(orientationMatrix.m[0][i], orientationMatrix.m[1][i], orientationMatrix.m[2][i]);
    };
    worldZAxis = column(2);
    worldYAxis = column(1);
    worldXAxis = column(0);
}

void gaRigidBody::setAngularVelocity(const geF3v& omega)
{
    angularVelocity = omega;
    angularMomentum = transformed(m_worldInertia.of(orientationMatrix, bodyInertia), omega);
}

void gaRigidBody::settle()
{
    if (lengthOf(velocity) + lengthOf(angularVelocity) >= kRestLinearThreshold + kRestAngularThreshold)
    {
        restCounter = 0;
        return;
    }
    position = savedPosition;
    orientationMatrix = savedOrientationMatrix;
    orientation.fromMatrix33(orientationMatrix);
    updateAxes();
    ++restCounter;
}

void gaRigidBody::pinPose(const geF3v& at, const geF4q& turned)
{
    posePinned = true;
    pinnedPosition = at;
    pinnedOrientation = turned;
}

bool gaRigidBody::takePinnedPose()
{
    if (!posePinned)
        return false;
    posePinned = false;
    position = pinnedPosition;
    orientation = pinnedOrientation;
    updateDerived();
    return true;
}

void gaRigidBody::writeBack() const
{
    geF44m pose = geF44m::identity;
    pose.setRow(0, worldXAxis);
    pose.setRow(1, worldYAxis);
    pose.setRow(2, worldZAxis);
    // The model origin: position − R·offset.
    pose.setPosition(transformed(orientationMatrix, centreOfMassOffset, position, -1.0L));
    enBroker::instance().setMatrix(transformKey, pose);
}
