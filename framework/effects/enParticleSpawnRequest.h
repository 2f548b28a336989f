#pragma once

#include "core/geometry/geF3v.h"

// What a behaviour asks of the particle system for one spawn: where, with
// which source motion, how many and how far they may go. Plain value.
struct enParticleSpawnRequest
{
    geF3v position;             // position and origin of the particles
    geF3v velocity;             // source velocity, units per second
    geF3v distributionVelocity; // source velocity over the last step
    float intensity = 0.0f;     // source intensity fraction
    float rotationSpeed = 0.0f; // source rotation speed, phase per step
    float countMin = 0.0f;      // fewest particles
    float countMax = 0.0f;      // most particles
    float sleep = 0.0f;         // added to every spawned particle's sleep
    float maxDistance = 0.0f;   // the particles die beyond this from position
    bool flag = false;          // every producer leaves it false
};
