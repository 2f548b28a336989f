#pragma once

#include "core/text/enName.h"
#include "core/geometry/geF3v.h"

#include <cstdint>

// One particle type: how its particles look, start, move, age and die, and
// which particles they give birth to. Rates are per second; the particle
// system keeps per-step copies in stepValues. A plain value: copying copies
// every field, the per-step values included.
struct enParticleRecord
{
    // The per-step (1/30 s) forms of the per-second rates, recomputed by the
    // particle system at the start of every update; zero until then.
    struct StepValues
    {
        float spawnSleepDecay = 0.0f;
        float birthDecayP = 0.0f;
        float friction = 0.0f;
        geF3v weight; // local gravity times mass
        float weightLane = 0.0f; // +0: the step reads the weight as four lanes
        float directionNoiseP = 0.0f;
        float sizeEntropy = 0.0f;
        float intensityEntropy = 0.0f;
        float birthSpawnRandomP = 0.0f;
        // How a life becomes its fraction, from the order, and the size and
        // intensity an order of 0 gives whatever the life.
        enum class Shape : std::uint8_t
        {
            Fixed,  // order 0: the fraction is 1
            Linear, // order 1: the clamped life
            Power   // the clamped life to the order
        };
        Shape sizeShape = Shape::Fixed;
        Shape intensityShape = Shape::Fixed;
        float fixedSize = 0.0f;
        float fixedIntensity = 0.0f;
        // No draw of an awake particle's step (noise, decay, birth on death,
        // random birth) can fall below its chance, so the draws only count.
        bool drawsOnlyCount = false;
        // Draws only counted, and no vortex, rotation or impact plane: an
        // awake particle's step is the plain move.
        bool plain = false;
    };

    static constexpr const char* kDefaultName = "particle/default";

    enParticleRecord() = default;
    explicit enParticleRecord(enName recordName) : name(recordName) {}

    enName name{kDefaultName};

    // Looks: a model name draws the model; else a texture and a visual type
    // ("Solid", "Add", "Color Absorb", "Density Absorb", else alpha) draw a
    // quad whose form the render mode picks.
    enName modelName;
    enName textureName;
    enName visualType;
    bool faceCamera = false; // stored only
    std::int32_t renderMode = 0;

    float mass = 1.0f;
    float friction = 0.01f;
    geF3v localGravity{0.0f, 0.001f, 0.0f};

    float birthDecayP = 0.01f;
    float birthSpawnDeathP = 0.0f;
    float birthSpawnRandomP = 0.0f;
    bool spawnDistribute = false;

    float intensityInitial = 1.0f;
    float intensityInherit = 0.0f;
    float intensityInitialTurb = 0.1f;
    float intensityInheritTurb = 0.0f;
    float intensityClamp = 1.0f;
    float intensityScale = 1.0f;
    float intensityBase = 0.0f;
    float intensityOrder = 0.0f;
    float intensityEntropy = 0.01f;
    float birthIntensityDeathP = 1.0f;

    bool rotationEnabled = false;
    float rotationInitial = 0.0f;
    float rotationInherit = 0.0f;
    float rotationInitialTurb = 0.0f;
    float rotationInheritTurb = 0.0f;
    float rotationOffset = 0.0f;
    float rotationOffsetTurb = 0.0f;
    float rotationScale = 0.0f; // stored only
    float rotationDecay = 0.0f;

    float speedInitial = 0.0f;
    float speedInherit = 0.0f;
    float speedInitialTurb = 0.0f;
    float speedInheritTurb = 0.0f;

    geF3v directionInitial;
    float directionInherit = 0.1f;
    float directionInitialTurb = 0.5f;
    float directionInheritTurb = 0.1f;
    float directionTurb = 0.3f;
    float directionNoiseP = 0.01f;
    float directionNoise = 0.01f;

    float sizeInitial = 1.0f;
    float sizeInherit = 0.0f;
    float sizeInitialTurb = 0.1f;
    float sizeInheritTurb = 0.1f;
    float sizeClamp = 1.0f;
    float sizeScale = 1.0f;
    float sizeBase = 0.0f;
    float sizeOrder = 0.0f;
    float sizeEntropy = 0.01f;
    float birthSizeDeathP = 1.0f;

    float spawnOffset = 0.01f;
    float spawnOffsetDirInherit = 0.01f;
    float spawnOffsetTurb = 0.01f;
    float spawnOffsetDirTurb = 0.01f;
    float spawnSleepMin = 0.0f;
    float spawnSleepMax = 0.0f;
    float spawnSleepTurb = 0.0f;
    float spawnSleepDecay = 0.0f;

    bool vortexEnable = false;
    float vortexPull = 0.0f;
    float vortexLatt = 0.0f; // attenuation along the axis
    float vortexRatt = 0.0f; // radial attenuation
    geF3v vortexAxis{0.0f, 1.0f, 0.0f};

    float birthSpawnMin = 0.0f;
    float birthSpawnMax = 0.0f;
    enName birthSpawnClassName1;
    enName birthSpawnClassName2;
    float birthSpawnRatio = 0.0f;

    geF3v impactPlaneNormal{0.0f, 1.0f, 0.0f};
    float impactPlaneDistance = 0.0f;
    bool impactPlaneEnable = false;

    StepValues stepValues;
};
