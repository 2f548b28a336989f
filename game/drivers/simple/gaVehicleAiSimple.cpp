/*
 * Moves an entity one fixed step per update from the state of four keys. The order matters:
 * steering changes the transform first, the new speed is found next, the entity then moves along
 * its turned axis, and the ground is looked up at the new place. The speed is the only state kept
 * in the object between updates; heading and position live in the entity's transform.
 */
#include "game/drivers/simple/gaVehicleAiSimple.h"

#include "core/geometry/geQuaternionXyzw.h"
#include "core/services/enInputDevices.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// Half the turn per step, as a quaternion's half angle: 2 degrees a step.
constexpr float kHalfTurnRadians = 0.017453292f;
// Speeds change by these amounts per step, not per second. From rest, 120 / 0.4 gives 300 steps to
// the top speed, or 10 seconds at 30 steps a second.
constexpr float kAccelerate = 0.40000004f;
constexpr float kBrake = 1.6000001f;
constexpr float kCoastFromReverse = 0.33333334f;
constexpr float kCoastForward = 0.40000004f;
constexpr float kStepSeconds = 0.033333335f;
constexpr float kGroundReach = 100.0f;
constexpr std::uint32_t kEveryEntity = 0xFFFFFFFFu;

void turn(geF44m& transform, float halfAngle)
{
    // A rotation about the y axis, stored as x, y, z, w.
    const geF4v quaternion{0.0f, std::sin(halfAngle), 0.0f, std::cos(halfAngle)};
    geF44m rotation;
    quaternionToMatrix44(quaternion, rotation);
    geF44m::mulOrientation(transform, rotation, transform);
    // Rounding errors of many small turns add up; without this the axes would slowly lose their
    // unit length and right angles.
    transform.orthonormalise();
}
}

void gaVehicleAiSimple::update(enEntity& entity)
{
    enKeyboard& keyboard = enInputDevices::instance().getKeyboard();
    steer(entity, keyboard.isLeftHeld(), keyboard.isRightHeld());
    changeSpeed(keyboard.isUpHeld(), keyboard.isDownHeld());
    geF44m& transform = entity.get3d().transform;
    // Normalised so that the distance depends on the speed alone and not on the length of the
    // axis. At top speed a step covers 120 / 30 = 4 units.
    const geF3v forward = normalised(transform.row(2));
    const float distance = m_speed * kStepSeconds;
    const geF3v position = transform.position();
    transform.setPosition({position.x + forward.x * distance, position.y + forward.y * distance,
                           position.z + forward.z * distance});
    setDown(entity);
}

void gaVehicleAiSimple::steer(enEntity& entity, bool left, bool right) const
{
    geF44m& transform = entity.get3d().transform;
    // Two separate tests, not an either-or: with both keys held the two turns cancel.
    if (left)
        turn(transform, -kHalfTurnRadians);
    if (right)
        turn(transform, kHalfTurnRadians);
}

void gaVehicleAiSimple::changeSpeed(bool up, bool down)
{
    // Up wins when both keys are held. Each branch stops at its limit, so down from rest gives
    // -1.6 and then -2, not -3.2, and coasting ends at exactly 0 without swinging to the other
    // direction.
    if (up)
        m_speed = std::min(m_speed + kAccelerate, kTopSpeed);
    else if (down)
        m_speed = std::max(m_speed - kBrake, kTopReverse);
    else if (m_speed < 0.0f)
        m_speed = std::min(m_speed + kCoastFromReverse, 0.0f);
    else if (m_speed > 0.0f)
        m_speed = std::max(m_speed - kCoastForward, 0.0f);
}

void gaVehicleAiSimple::setDown(enEntity& entity)
{
    geF44m& transform = entity.get3d().transform;
    const geF3v position = transform.position();
    // The segment starts above the entity so that ground higher than its present position is found
    // too, as on a rising slope.
    enGeometryQuery& query = enEntityManager::instance().hitTest(
        {position.x, position.y + kGroundReach, position.z}, {position.x, position.y - kGroundReach, position.z},
        kEveryEntity);
    // With nothing in reach the entity keeps its height.
    if (!query.hasHit())
        return;
    geF3v hit;
    query.getHitPosition(hit);
    transform.setPosition(hit);
}
