#pragma once

#include "framework/effects/enParticleRecordManager.h"
#include "framework/effects/enParticleSpawnRequest.h"

// A particle type that does nothing on its own: no turbulence, friction,
// gravity, noise, offset, ageing or random death, full size and intensity.
// Tests switch on only what they look at.
inline enParticleRecord calmParticleRecord(const char* name)
{
    enParticleRecord record{enName(name)};
    record.friction = 0.0f;
    record.localGravity = {};
    record.birthDecayP = 0.0f;
    record.intensityInitialTurb = 0.0f;
    record.intensityEntropy = 0.0f;
    record.intensityOrder = 1.0f;
    record.sizeInitialTurb = 0.0f;
    record.sizeInheritTurb = 0.0f;
    record.sizeEntropy = 0.0f;
    record.sizeOrder = 1.0f;
    record.directionInherit = 0.0f;
    record.directionInitialTurb = 0.0f;
    record.directionInheritTurb = 0.0f;
    record.directionTurb = 0.0f;
    record.directionNoiseP = 0.0f;
    record.directionNoise = 0.0f;
    record.spawnOffset = 0.0f;
    record.spawnOffsetDirInherit = 0.0f;
    record.spawnOffsetTurb = 0.0f;
    record.spawnOffsetDirTurb = 0.0f;
    return record;
}

// One particle per request at the position, free to wander far.
inline enParticleSpawnRequest singleParticleRequest(const geF3v& position = {})
{
    enParticleSpawnRequest request;
    request.position = position;
    request.intensity = 1.0f;
    request.countMin = 1.0f;
    request.countMax = 1.0f;
    request.maxDistance = 1.0e6f;
    return request;
}
