/*
 * Queues batches of particle requests on an entity at a fixed interval. start loads the countdown,
 * update runs it down and calls spawn when it is due, and spawn fills one request from the
 * parameters and adds it spawnCount times to the entity's emitter list. readParams limits the
 * count and the delay before they are used.
 */
#include "behaviours/scene/aiSpawnParticle.h"

#include "core/broker/enParamNode.h"
#include "core/text/enLog.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntity.h"
#include "framework/effects/enParticleRecordManager.h"
#include "framework/effects/enParticleSpawnList.h"
#include "framework/effects/enParticleSystem.h"

#include <algorithm>

namespace
{
constexpr const char* kRecordKey = "ParticleRecordName";
constexpr const char* kIntensityKey = "fIntensity";
constexpr const char* kAiSpawnParticleRotationKey = "fRotVel";
constexpr const char* kAiSpawnParticleMinKey = "fMin";
constexpr const char* kAiSpawnParticleMaxKey = "fMax";
constexpr const char* kSleepKey = "fSleep";
constexpr const char* kDeathSphereKey = "fDeathSphere";
constexpr const char* kAiSpawnParticleOffsetKey = "Position Offset";
constexpr const char* kVelocityKey = "Velocity";
constexpr const char* kDistributionKey = "D Velocity";
constexpr const char* kCountKey = "Num Spawns";
constexpr const char* kDelayKey = "Spawn delay";
// More requests in one spawn than the particle array holds add nothing but
// queue memory.
constexpr std::int32_t kMaxSpawnCount = enParticleSystem::kMaxParticles;
// Every negative delay spawns on every update; the lowest int could not be
// counted down.
constexpr std::int32_t kMinSpawnDelay = 0;
}

std::unique_ptr<enXmlElement> aiSpawnParticle::writeParams() const
{
    // The keys written here are the ones readParams reads, so a new parameter has to be added to
    // both.
    auto element = std::make_unique<enXmlElement>(enName(kClassName));
    enParamNode node(element.get());
    node.setString(kRecordKey, recordName);
    node.setFloat(kIntensityKey, intensity);
    node.setFloat(kAiSpawnParticleRotationKey, rotationSpeed);
    node.setFloat(kAiSpawnParticleMinKey, countMin);
    node.setFloat(kAiSpawnParticleMaxKey, countMax);
    node.setFloat(kSleepKey, sleep);
    node.setFloat(kDeathSphereKey, deathSphere);
    node.setVector3(kAiSpawnParticleOffsetKey, positionOffset);
    node.setVector3(kVelocityKey, velocity);
    node.setVector3(kDistributionKey, distributionVelocity);
    node.setInt(kCountKey, spawnCount);
    node.setInt(kDelayKey, spawnDelay);
    return element;
}

void aiSpawnParticle::readParams(enEntity*, const enXmlElement& params)
{
    const enParamNode node(&params);
    node.getString(kRecordKey, recordName);
    node.getFloat(kIntensityKey, intensity);
    node.getFloat(kAiSpawnParticleRotationKey, rotationSpeed);
    node.getFloat(kAiSpawnParticleMinKey, countMin);
    node.getFloat(kAiSpawnParticleMaxKey, countMax);
    node.getFloat(kSleepKey, sleep);
    node.getFloat(kDeathSphereKey, deathSphere);
    node.getVector3(kAiSpawnParticleOffsetKey, positionOffset);
    node.getVector3(kVelocityKey, velocity);
    node.getVector3(kDistributionKey, distributionVelocity);
    node.getInt(kCountKey, spawnCount);
    node.getInt(kDelayKey, spawnDelay);
    // The limit changes the field itself, so a later writeParams saves the capped number and not
    // the one that was read.
    if (spawnCount > kMaxSpawnCount)
    {
        logPrintf("aiSpawnParticle: %d spawns at a time are more than %d - capped\n", spawnCount, kMaxSpawnCount);
        spawnCount = kMaxSpawnCount;
    }
    spawnDelay = std::max(spawnDelay, kMinSpawnDelay);
}

void aiSpawnParticle::start(enEntity&)
{
    // Loading the full delay makes the first batch wait as long as the later ones do.
    m_countdown = spawnDelay;
}

void aiSpawnParticle::update(enEntity& entity)
{
    // The value before the decrement decides. With a delay of 3 the updates see 3, 2 and 1, and
    // the third one spawns. A delay of 1 spawns on every update, and so does 0, where the
    // countdown drops to -1 and the second test catches it.
    const std::int32_t before = m_countdown--;
    if (before == 1 || m_countdown < 0)
    {
        spawn(entity);
        m_countdown = spawnDelay;
    }
}

void aiSpawnParticle::spawn(enEntity& entity)
{
    // The offset is added along the world axes; the entity's rotation does not turn it. The
    // request is refilled for each batch, so it follows the entity and picks up changed
    // parameters.
    m_request.position = entity.get3d().transform.position() + positionOffset;
    m_request.velocity = velocity;
    m_request.distributionVelocity = distributionVelocity;
    m_request.intensity = intensity;
    m_request.rotationSpeed = rotationSpeed;
    m_request.countMin = countMin;
    m_request.countMax = countMax;
    m_request.sleep = sleep;
    m_request.maxDistance = deathSphere;
    m_request.flag = false;

    // The entity owns the list. It is made on the first spawn and shared from then on, and a list
    // that is already there is added to, not replaced.
    if (!entity.getEmitter())
        entity.setEmitter(std::make_unique<enParticleSpawnList>());
    // The record name is looked up once per batch, and all requests of the batch use the same
    // index.
    const int type = enParticleRecordManager::instance().indexOf(recordName);
    // A count of zero or less queues nothing, though the emitter list has been made by then.
    for (std::int32_t i = 0; i < spawnCount; ++i)
        entity.getEmitter()->add(m_request, type);
}
