#pragma once
// Every particle of the game in one fixed array of 5000 slots: spawned in
// batches from a request or from a particle, moved, aged and killed once per
// step, giving birth to particles of other types. Random draws come from two
// tables filled once from the engine generator, so a run is reproducible.
// Spawning and updating allocate nothing. Main thread only.
#include "core/geometry/geF3v.h"
#include "core/text/enName.h"
#include "framework/effects/enParticleSpawnRequest.h"

#include <array>
#include <cstdint>
#include <vector>

class enRandom;
class enParticleRecordManager;
struct enParticleRecord;

class enParticleSystem
{
public:
    static constexpr int kMaxParticles = 5000;
    static constexpr int kFractionCount = 4096;
    static constexpr int kDirectionCount = 1024;
    static constexpr unsigned kCLibrarySeed = 12543;
    // The draw counters wrap by a mask.
    static_assert((kFractionCount & (kFractionCount - 1)) == 0 && (kDirectionCount & (kDirectionCount - 1)) == 0);

    struct Particle
    {
        // The step works on these four as four-float lanes whose fourth is
        // the +0 after each; nothing else writes those.
        geF3v position;         // world space
        float positionLane = 0.0f;
        geF3v origin;           // first source of the family; distance deaths start here
        float originLane = 0.0f;
        geF3v previousPosition; // at the start of the last update
        float previousPositionLane = 0.0f;
        geF3v velocity;         // units per second
        float velocityLane = 0.0f;
        geF3v initialVelocity;  // at spawn
        float rotationPhase = 0.0f; // [0, 1)
        float rotationAngle = 0.0f; // radians
        float rotationSpeed = 0.0f; // phase per step
        float sizeLife = 0.0f;
        float sizeFraction = 0.0f; // [0, 1]
        float size = 0.0f;
        float intensityLife = 0.0f;
        float intensityFraction = 0.0f; // [0, 1]
        float intensity = 0.0f;
        float sleep = 0.0f; // the particle moves only at 0
        std::int32_t birthStep = 0;
        float maxDistance = 0.0f; // from the origin
        std::int32_t type = 0;    // particle record index
        std::int32_t age = 0;     // updates lived
    };

    // Fills the random tables from the generator; seeds the C library's too.
    explicit enParticleSystem(enRandom& random);
    enParticleSystem();

    // Particles of the type, their number drawn between the request's count
    // min and max; nothing for index -1.
    void spawnRequest(const enParticleSpawnRequest& request, std::int32_t typeIndex);
    // One step of 1/30 s for every particle.
    void update();
    // Every live particle gone at once; the step count and the random
    // tables run on, so what is spawned next differs as it would have.
    void clear() { m_count = 0; }

    int getCount() const { return m_count; }
    // index in [0, getCount()).
    const Particle& get(int index) const { return m_particles[static_cast<std::size_t>(index)]; }
    Particle& get(int index) { return m_particles[static_cast<std::size_t>(index)]; }
    std::int32_t getStepCounter() const { return m_step; }

private:
    float nextFraction();
    // Moves past draws whose outcome is known without reading them.
    void skipFractions(std::uint32_t draws);
    geF3v nextDirection();
    // What every child of one batch shares: the parent's two child types,
    // each name looked up once, and the source's motion.
    struct ChildType
    {
        enName name;
        int type = -1; // -1 when no record has the name
        const enParticleRecord* record = nullptr;
    };
    struct Batch
    {
        ChildType first;
        ChildType second;
        float ratio = 0.0f;      // a draw below it takes the second
        geF3v sourceDirection;   // the source velocity normalised
        float sourceSpeed = 0.0f; // its length
    };

    // A batch from the source with the extra sleep; the source is copied
    // first, so it may be a slot of the array.
    void spawnFrom(const Particle& source, float extraSleep);
    // The name's first record, if any.
    static ChildType childType(const enParticleRecordManager& table, enName name);
    // False when the child could not be made and the batch must end.
    bool spawnChild(const Batch& batch, int slot, float batchFraction, float extraSleep);
    // True when the particle of the type r dies this step. Made inside the
    // update's loop: the call cost a tenth of the step.
    [[gnu::always_inline]] inline bool step(Particle& particle, const enParticleRecord& r);
    // The same for an awake particle of a plain type, its draws added to
    // counted rather than to the counter.
    [[gnu::always_inline]] inline bool stepPlain(Particle& particle, const enParticleRecord& r,
                                                 std::uint32_t& counted);
    // The parts both share. True when the particle dies of its lives.
    [[gnu::always_inline]] inline static bool ageLives(Particle& particle, const enParticleRecord& r);
    // position += velocity / kStepsPerSecond.
    [[gnu::always_inline]] inline static void move(Particle& particle);
    [[gnu::always_inline]] inline static void slowDown(Particle& particle, const enParticleRecord& r);
    [[gnu::always_inline]] inline static bool beyondReach(const Particle& particle);


    std::vector<Particle> m_particles; // kMaxParticles, made once
    int m_count = 0;
    Particle m_source; // the spawn in progress
    std::int32_t m_step = 0;
    std::array<float, kFractionCount> m_fractions{};
    std::array<geF3v, kDirectionCount> m_directions{};
    float m_lowestFraction = 0.0f; // no chance at or below it is ever met
    std::uint32_t m_fractionCounter = 0;
    std::uint32_t m_directionCounter = 0;
};
