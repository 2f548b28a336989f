/*
 * Integrates a fall under gravity and reflects the entity at the height found by a vertical hit
 * test. The ground is looked up anew in each update, while the vertical speed carries over from
 * one to the next.
 */
#include "game/drivers/simple/gaVehicleBouncingAi.h"

#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"

namespace
{
constexpr float kVehicleBouncingAiGroundReach = 100.0f;
constexpr std::uint32_t kVehicleBouncingAiEveryEntity = 0xFFFFFFFFu;
}

void gaVehicleBouncingAi::update(enEntity& entity)
{
    geF44m& transform = entity.get3d().transform;
    const geF3v position = transform.position();
    enGeometryQuery& query = enEntityManager::instance().hitTest(
        {position.x, position.y + kVehicleBouncingAiGroundReach, position.z}, {position.x, position.y - kVehicleBouncingAiGroundReach, position.z},
        kVehicleBouncingAiEveryEntity);
    // Without ground the speed is left alone as well, so the entity hangs in place and gathers no
    // fall speed.
    if (!query.hasHit())
        return;
    geF3v hit;
    query.getHitPosition(hit);
    const float ground = hit.y;
    // The speed is updated first and the new speed moves the entity.
    verticalSpeed -= gravity * timeStep;
    float next = position.y + verticalSpeed * timeStep;
    // The product is negative when the old and new heights lie on opposite sides of the ground.
    // With ground 10, old height 12 and new height 7 it is -3 * 2 = -6, and the height is mirrored
    // to 2 * 10 - 7 = 13.
    if ((next - ground) * (position.y - ground) < 0.0f)
    {
        verticalSpeed = -verticalSpeed;
        next = 2.0f * ground - next;
    }
    transform.m[3][1] = next;
}
