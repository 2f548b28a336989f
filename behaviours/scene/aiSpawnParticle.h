#pragma once

#include "core/geometry/geF3v.h"
#include "framework/entities/enAI.h"
#include "framework/effects/enParticleSpawnRequest.h"

#include <cstdint>
#include <memory>

// Queues particle spawn requests of one type on its entity's spawn list
// every "Spawn delay" updates, at the entity's position plus an offset.
class aiSpawnParticle : public enAI
{
public:
    static constexpr const char* kClassName = "aiSpawnParticle";

    aiSpawnParticle() : enAI(enName(kClassName)) {}

    std::unique_ptr<enAI> create() const override { return std::make_unique<aiSpawnParticle>(); }
    std::unique_ptr<enXmlElement> writeParams() const override;
    void readParams(enEntity* entity, const enXmlElement& params) override;
    void update(enEntity& entity) override;
    void start(enEntity& entity) override;

    enName recordName{"DefaultParticleRecord"};
    float intensity = 1.0f;
    float rotationSpeed = 0.5f;
    float countMin = 1.0f;
    float countMax = 4.0f;
    float sleep = 0.0f;
    float deathSphere = 5.0f; // the particles' maximum distance
    geF3v positionOffset;
    geF3v velocity;
    geF3v distributionVelocity;
    std::int32_t spawnCount = 1; // requests per spawn
    std::int32_t spawnDelay = 0; // updates between spawns

private:
    void spawn(enEntity& entity);

    std::int32_t m_countdown = 0;
    enParticleSpawnRequest m_request;
};
