#include "framework/effects/enParticleSystem.h"

#include "core/text/enLog.h"
#include "core/sim/enRandom.h"
#include "framework/effects/enParticleRecordManager.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <limits>

#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace
{
constexpr float kStepsPerSecond = 30.0f;
constexpr float kTwoPi = 6.2831855f;
constexpr float kDeadIntensity = 0.015625f; // an intensity life at or below this is spent
// Fractions an awake particle's step draws for each question it asks.
constexpr std::uint32_t kNoiseDraws = 1;
constexpr std::uint32_t kDecayDraws = 1;
constexpr std::uint32_t kDeathBirthDraws = 1;
constexpr std::uint32_t kRandomBirthDraws = 1;

using LifeShape = enParticleRecord::StepValues::Shape;
using Particle = enParticleSystem::Particle;

// A vector and the +0 kept after it, as four lanes: each lane takes the
// operations of the scalar sums in their order, and the fourth stays +0
// for any finite friction. One load and one store move all three.
using Lanes = float __attribute__((vector_size(4 * sizeof(float))));
// The fourth lane's +0 divided by 1 stays +0; a divisor not the same in
// every lane is kept whole in a register rather than spread at each use.
constexpr Lanes kStepsPerSecondLanes{kStepsPerSecond, kStepsPerSecond, kStepsPerSecond, 1.0f};

constexpr bool laneFollows(std::size_t vector, std::size_t lane)
{
    return lane == vector + sizeof(geF3v) && sizeof(Lanes) == sizeof(geF3v) + sizeof(float);
}
static_assert(laneFollows(offsetof(Particle, position), offsetof(Particle, positionLane)));
static_assert(laneFollows(offsetof(Particle, origin), offsetof(Particle, originLane)));
static_assert(laneFollows(offsetof(Particle, previousPosition), offsetof(Particle, previousPositionLane)));
static_assert(laneFollows(offsetof(Particle, velocity), offsetof(Particle, velocityLane)));
static_assert(laneFollows(offsetof(enParticleRecord::StepValues, weight), offsetof(enParticleRecord::StepValues, weightLane)));

template <typename Record> Lanes lanesAt(const Record& record, std::size_t offset)
{
    Lanes lanes;
    std::memcpy(&lanes, reinterpret_cast<const unsigned char*>(&record) + offset, sizeof lanes);
    return lanes;
}

template <typename Record> void putLanes(Record& record, std::size_t offset, Lanes lanes)
{
    std::memcpy(reinterpret_cast<unsigned char*>(&record) + offset, &lanes, sizeof lanes);
}

// x * x + y * y + z * z in the first lane, summed in that order.
Lanes lengthSquaredLanes(Lanes v)
{
    const Lanes squares = v * v;
    const Lanes xy = squares + __builtin_shufflevector(squares, squares, 1, 1, 1, 1);
    return xy + __builtin_shufflevector(squares, squares, 2, 2, 2, 2);
}

// The first lane's square root, rounded as std::sqrt rounds it.
float firstLaneRoot(Lanes v)
{
#if defined(__SSE__)
    return _mm_cvtss_f32(_mm_sqrt_ss(reinterpret_cast<__m128>(v)));
#else
    return std::sqrt(v[0]);
#endif
}

// x == 0.0f, either sign, in one integer test of the bits.
bool isZero(const float& x)
{
    std::uint32_t bits;
    std::memcpy(&bits, &x, sizeof bits);
    return (bits << 1) == 0;
}

// pow(x, 0) is 1 for every x, so order 0 (the records' default) needs no call.
LifeShape shapeOf(float order)
{
    if (order == 0.0f)
        return LifeShape::Fixed;
    return order == 1.0f ? LifeShape::Linear : LifeShape::Power;
}

struct LifeLook
{
    float fraction;
    float value; // the fraction scaled and based
};

// A Fixed shape gives its value precomputed from a fraction of 1. The life
// is never below 0 here: the step's ageing sets what falls to 0 or below to
// 0, so only the top of the clamp to [0, 1] can act.
[[gnu::always_inline]] inline LifeLook lookOf(float life, float order, LifeShape shape, float scale, float base, float fixedValue)
{
    if (shape == LifeShape::Fixed)
        return {1.0f, fixedValue};
    const float clamped = std::min(life, 1.0f);
    const float fraction = shape == LifeShape::Linear ? clamped : std::pow(clamped, order);
    return {fraction, fraction * scale + base};
}

// Rotation angle, size and intensity from the phase and the lives, by the
// shapes given: made inline, shapes known where it is called give their
// branch only. A particle of a type that does not rotate keeps the phase it
// was born with, 0, and so the angle of 0 it was born with too.
[[gnu::always_inline]] inline void looks(enParticleSystem::Particle& p, const enParticleRecord& r, LifeShape sizeShape,
                                         LifeShape intensityShape, bool turns = true)
{
    const enParticleRecord::StepValues& perStep = r.stepValues;
    if (turns)
        p.rotationAngle = p.rotationPhase * kTwoPi;
    const LifeLook size = lookOf(p.sizeLife, r.sizeOrder, sizeShape, r.sizeScale, r.sizeBase, perStep.fixedSize);
    p.sizeFraction = size.fraction;
    p.size = size.value;
    const LifeLook intensity = lookOf(p.intensityLife, r.intensityOrder, intensityShape, r.intensityScale,
                                      r.intensityBase, perStep.fixedIntensity);
    p.intensityFraction = intensity.fraction;
    p.intensity = intensity.value;
}

// A draw meets its chance when it is below it; no fraction of the table is
// below a chance at or under the lowest one.
bool neverMet(float chance, float lowestFraction)
{
    return chance <= lowestFraction;
}

void computeStepValues(enParticleRecord& record, float lowestFraction)
{
    enParticleRecord::StepValues& step = record.stepValues;
    step.spawnSleepDecay = record.spawnSleepDecay / kStepsPerSecond;
    step.birthDecayP = record.birthDecayP / kStepsPerSecond;
    step.friction = record.friction / kStepsPerSecond;
    step.weight = record.localGravity * record.mass / kStepsPerSecond;
    step.directionNoiseP = record.directionNoiseP / kStepsPerSecond;
    step.sizeEntropy = record.sizeEntropy / kStepsPerSecond;
    step.intensityEntropy = record.intensityEntropy / kStepsPerSecond;
    step.birthSpawnRandomP = record.birthSpawnRandomP / kStepsPerSecond;
    step.sizeShape = shapeOf(record.sizeOrder);
    step.intensityShape = shapeOf(record.intensityOrder);
    // What every particle of the type would compute from a fraction of 1.
    constexpr float kWholeFraction = 1.0f;
    step.fixedSize = kWholeFraction * record.sizeScale + record.sizeBase;
    step.fixedIntensity = kWholeFraction * record.intensityScale + record.intensityBase;
    step.drawsOnlyCount = neverMet(step.directionNoiseP, lowestFraction) &&
                          neverMet(step.birthDecayP, lowestFraction) &&
                          neverMet(record.birthSpawnDeathP, lowestFraction) &&
                          neverMet(step.birthSpawnRandomP, lowestFraction);
    step.plain = step.drawsOnlyCount && !record.vortexEnable && !record.rotationEnabled && !record.impactPlaneEnable;
}

bool isType(std::int32_t type)
{
    return type >= 0 && type < enParticleRecordManager::instance().getCount();
}

// Counts come from records and scenes unchecked: what is not a positive
// number makes no particle, and no batch outgrows the array. The drawn
// value is rounded down: both bounds are whole numbers, so they compare
// with it as with its floor, and between them the cast's truncation is
// the floor.
int batchSize(float drawn)
{
    if (!(drawn >= 1.0f))
        return 0;
    if (drawn >= static_cast<float>(enParticleSystem::kMaxParticles))
        return enParticleSystem::kMaxParticles;
    return static_cast<int>(drawn);
}

// The fraction table's place after the draws: the table's size is a power
// of two, so the wrap is a mask.
std::uint32_t fractionAfter(std::uint32_t counter, std::uint32_t draws)
{
    return (counter + draws) & (enParticleSystem::kFractionCount - 1);
}

// A child's fraction draws, in the order the table gives them: the counter
// is held here while the child is made and handed back after, rather than
// stored at every draw.
class ChildDraws
{
public:
    ChildDraws(const float* fractions, std::uint32_t counter) : m_fractions(fractions), m_counter(counter) {}

    float next()
    {
        m_counter = fractionAfter(m_counter, 1);
        return m_fractions[m_counter];
    }
    // 1 + x(2r - 1), r drawn only when x is not 0.
    float turbulence(float x)
    {
        if (x == 0.0f)
            return 1.0f;
        return 1.0f + x * (2.0f * next() - 1.0f);
    }
    std::uint32_t counter() const { return m_counter; }

private:
    const float* m_fractions;
    std::uint32_t m_counter;
};
} // namespace

enParticleSystem::enParticleSystem() : enParticleSystem(enRandom::instance())
{
}

enParticleSystem::enParticleSystem(enRandom& random) : m_particles(kMaxParticles)
{
    std::srand(kCLibrarySeed);
    for (float& fraction : m_fractions)
        fraction = random.getFloat();
    // A NaN would meet no chance either, so it is left out of the lowest.
    m_lowestFraction = std::numeric_limits<float>::infinity();
    for (float fraction : m_fractions)
        if (fraction < m_lowestFraction)
            m_lowestFraction = fraction;
    for (geF3v& direction : m_directions)
    {
        geF3v point;
        do
        {
            point.x = 2.0f * random.getFloat() - 1.0f;
            point.y = 2.0f * random.getFloat() - 1.0f;
            point.z = 2.0f * random.getFloat() - 1.0f;
        } while (point.lengthSquared() > 1.0f);
        direction = normalised(point);
    }
}

float enParticleSystem::nextFraction()
{
    skipFractions(1);
    return m_fractions[m_fractionCounter];
}

void enParticleSystem::skipFractions(std::uint32_t draws)
{
    m_fractionCounter = fractionAfter(m_fractionCounter, draws);
}

geF3v enParticleSystem::nextDirection()
{
    m_directionCounter = (m_directionCounter + 1) & (kDirectionCount - 1);
    return m_directions[m_directionCounter];
}

void enParticleSystem::spawnRequest(const enParticleSpawnRequest& request, std::int32_t typeIndex)
{
    enParticleRecordManager& table = enParticleRecordManager::instance();
    if (!isType(typeIndex))
        return;

    Particle source;
    source.position = request.position;
    source.origin = request.position;
    source.velocity = request.velocity;
    source.initialVelocity = request.distributionVelocity;
    source.sizeLife = 0.0f;
    source.sizeFraction = 1.0f;
    source.intensityLife = 0.0f;
    source.intensityFraction = request.intensity;
    source.rotationPhase = 0.0f;
    source.rotationSpeed = request.rotationSpeed;
    source.maxDistance = request.maxDistance;
    source.type = table.getSeedIndex();

    enParticleRecord& seed = table.get(table.getSeedIndex());
    seed.birthSpawnMin = request.countMin;
    seed.birthSpawnMax = request.countMax;
    seed.birthSpawnClassName1 = table.get(typeIndex).name;
    seed.birthSpawnClassName2 = seed.birthSpawnClassName1;
    seed.birthSpawnRatio = 0.0f;
    spawnFrom(source, request.sleep);
}

void enParticleSystem::spawnFrom(const Particle& source, float extraSleep)
{
    m_source = source;
    if (!isType(m_source.type))
        return;
    const enParticleRecordManager& table = enParticleRecordManager::instance();
    const enParticleRecord& parent = table.get(m_source.type);
    const float r1 = nextFraction();
    const float r2 = nextFraction();
    const int count =
        batchSize(parent.birthSpawnMin + r1 * (parent.birthSpawnMax - parent.birthSpawnMin) + r2);
    if (count == 0)
        return;

    // Nothing a child does changes the table or the source, so the names
    // are looked up and the source's direction and speed taken once.
    Batch batch;
    batch.first = childType(table, parent.birthSpawnClassName1);
    batch.second = parent.birthSpawnClassName2 == batch.first.name ? batch.first
                                                                     : childType(table, parent.birthSpawnClassName2);
    batch.ratio = parent.birthSpawnRatio;
    batch.sourceDirection = normalised(m_source.velocity);
    batch.sourceSpeed = m_source.velocity.length();
    for (int i = 0; i < count; ++i)
    {
        // Once the array is full every later child of the batch would be
        // skipped as well, so the batch stops here.
        if (m_count >= kMaxParticles)
            return;
        if (!spawnChild(batch, m_count, static_cast<float>(i) / static_cast<float>(count), extraSleep))
            return;
        ++m_count;
    }
}

enParticleSystem::ChildType enParticleSystem::childType(const enParticleRecordManager& table, enName name)
{
    const int type = table.indexOf(name);
    return {name, type, type >= 0 ? &table.get(type) : nullptr};
}

bool enParticleSystem::spawnChild(const Batch& batch, int slot, float batchFraction, float extraSleep)
{
    const Particle& s = m_source;

    ChildDraws draws(m_fractions.data(), m_fractionCounter);
    const ChildType& child = draws.next() < batch.ratio ? batch.second : batch.first;
    if (child.type < 0)
    {
        m_fractionCounter = draws.counter();
        const char* text = child.name.getText();
        logPrintf("Error - tried to spawn undefined particle type [%s]\n", text ? text : "");
        return false;
    }
    const int type = child.type;
    const enParticleRecord& r = *child.record;

    // Made aside and stored whole: the fields not set below keep their
    // zeros without the slot being cleared first.
    Particle p;
    p.birthStep = m_step;
    p.type = type;
    p.position = s.position;
    p.origin = s.origin;
    p.maxDistance = s.maxDistance;

    if (r.spawnDistribute)
        p.position -= s.initialVelocity * (draws.next() / kStepsPerSecond);
    if (r.spawnOffset != 0.0f)
    {
        geF3v d = batch.sourceDirection * r.spawnOffsetDirInherit;
        d += nextDirection() * r.spawnOffsetDirTurb;
        d = normalised(d);
        p.position += d * (draws.turbulence(r.spawnOffsetTurb) * r.spawnOffset);
    }
    if (r.rotationEnabled)
    {
        p.rotationPhase = draws.turbulence(r.rotationOffsetTurb) * r.rotationOffset + s.rotationPhase;
        const float inherited = draws.turbulence(r.rotationInheritTurb) * r.rotationInherit * s.rotationSpeed;
        p.rotationSpeed = inherited + draws.turbulence(r.rotationInitialTurb) * r.rotationInitial;
    }

    geF3v direction = r.directionInitial * draws.turbulence(r.directionInitialTurb);
    direction += s.velocity * (draws.turbulence(r.directionInheritTurb) * r.directionInherit);
    direction = normalised(direction);
    direction = normalised(direction + nextDirection() * r.directionTurb);

    const float inheritedSpeed = draws.turbulence(r.speedInheritTurb) * batch.sourceSpeed * r.speedInherit;
    const float speed = inheritedSpeed + draws.turbulence(r.speedInitialTurb) * r.speedInitial;
    p.velocity = direction * speed;
    p.initialVelocity = p.velocity;

    const float inheritedSize = draws.turbulence(r.sizeInheritTurb) * r.sizeInherit * s.sizeFraction;
    p.sizeLife = std::min(inheritedSize + draws.turbulence(r.sizeInitialTurb) * r.sizeInitial, r.sizeClamp);

    const float inheritedIntensity = draws.turbulence(r.intensityInheritTurb) * r.intensityInherit * s.intensityFraction;
    const float intensity = inheritedIntensity + draws.turbulence(r.intensityInitialTurb) * r.intensityInitial;
    p.intensityLife = std::clamp(intensity, 0.0f, std::max(r.intensityClamp, 0.0f));

    p.previousPosition = p.position;

    const float spread = draws.next() * r.spawnSleepTurb + (1.0f - r.spawnSleepTurb) * batchFraction;
    p.sleep = r.spawnSleepMin + spread * (r.spawnSleepMax - r.spawnSleepMin) + extraSleep;
    m_fractionCounter = draws.counter();
    m_particles[static_cast<std::size_t>(slot)] = p;
    return true;
}

void enParticleSystem::update()
{
    ++m_step;
    enParticleRecordManager& table = enParticleRecordManager::instance();
    // Nothing in a step adds or removes a type, so the table is looked up once.
    const int types = table.getCount();
    for (int i = 0; i < types; ++i)
        computeStepValues(table.get(i), m_lowestFraction);

    // Draws counted by plain steps, added to the counter before anything
    // reads it: the wrap by a mask makes one sum the same as many.
    std::uint32_t counted = 0;
    // Neither array moves or grows in a step; held here, their places are
    // not read again for every particle.
    Particle* const particles = m_particles.data();
    const enParticleRecord* const records = types > 0 ? &table.get(0) : nullptr;
    for (int i = m_count - 1; i >= 0; --i)
    {
        Particle& particle = particles[i];
        // A particle whose type left the table has nothing to move by.
        // One unsigned compare: a negative type wraps past the count.
        const bool known = static_cast<std::uint32_t>(particle.type) < static_cast<std::uint32_t>(types);
        bool dies = !known;
        if (known) [[likely]]
        {
            const enParticleRecord& record = records[particle.type];
            if (record.stepValues.plain && isZero(particle.sleep)) [[likely]]
            {
                dies = stepPlain(particle, record, counted);
            }
            else
            {
                skipFractions(counted);
                counted = 0;
                dies = step(particle, record);
            }
        }
        if (dies) [[unlikely]]
        {
            particle = particles[m_count - 1];
            --m_count;
        }
    }
    skipFractions(counted);
}

inline bool enParticleSystem::ageLives(Particle& p, const enParticleRecord& r)
{
    const enParticleRecord::StepValues& perStep = r.stepValues;
    ++p.age;
    putLanes(p, offsetof(Particle, previousPosition), lanesAt(p, offsetof(Particle, position)));
    bool dying = false;

    p.sizeLife -= perStep.sizeEntropy;
    if (!(p.sizeLife > 0.0f)) [[unlikely]]
    {
        p.sizeLife = 0.0f;
        dying = r.birthSizeDeathP != 0.0f;
    }
    p.intensityLife -= perStep.intensityEntropy;
    if (!(p.intensityLife > kDeadIntensity)) [[unlikely]]
    {
        p.intensityLife = 0.0f;
        dying = dying || r.birthIntensityDeathP != 0.0f;
    }
    return dying;
}

inline void enParticleSystem::move(Particle& p)
{
    const Lanes velocity = lanesAt(p, offsetof(Particle, velocity));
    const Lanes position = lanesAt(p, offsetof(Particle, position));
    putLanes(p, offsetof(Particle, position), position + velocity / kStepsPerSecondLanes);
}

inline void enParticleSystem::slowDown(Particle& p, const enParticleRecord& r)
{
    const enParticleRecord::StepValues& perStep = r.stepValues;
    // Worked on lanes: one load and one store for the three sums.
    Lanes velocity = lanesAt(p, offsetof(Particle, velocity));
    velocity -= velocity * perStep.friction;
    velocity -= lanesAt(perStep, offsetof(enParticleRecord::StepValues, weight));
    putLanes(p, offsetof(Particle, velocity), velocity);
}

inline bool enParticleSystem::beyondReach(const Particle& p)
{
    // length() as it sums and rounds, in lanes: every awake particle asks.
    const Lanes offset = lanesAt(p, offsetof(Particle, position)) - lanesAt(p, offsetof(Particle, origin));
    return firstLaneRoot(lengthSquaredLanes(offset)) > p.maxDistance;
}

inline bool enParticleSystem::stepPlain(Particle& p, const enParticleRecord& r, std::uint32_t& counted)
{
    bool dying = ageLives(p, r);
    move(p);
    slowDown(p, r);
    if (beyondReach(p)) [[unlikely]]
    {
        dying = true;
        counted += kNoiseDraws;
    }
    else
    {
        // Noise, decay, random birth, and the birth on death a dying particle asks about.
        counted += kNoiseDraws + kDecayDraws + kRandomBirthDraws + (dying ? kDeathBirthDraws : 0u);
    }
    // Dust keeps its size and fades with its life: those shapes are known here.
    const enParticleRecord::StepValues& perStep = r.stepValues;
    if (perStep.sizeShape == LifeShape::Fixed && perStep.intensityShape == LifeShape::Linear) [[likely]]
        looks(p, r, LifeShape::Fixed, LifeShape::Linear, false);
    else
        looks(p, r, perStep.sizeShape, perStep.intensityShape, false);
    return dying;
}

inline bool enParticleSystem::step(Particle& p, const enParticleRecord& r)
{
    const enParticleRecord::StepValues& perStep = r.stepValues;
    bool dying = ageLives(p, r);

    // Most particles are awake: one test tells them from the sleepers.
    bool awake = p.sleep == 0.0f;
    if (!awake)
    {
        if (p.sleep > 0.0f)
        {
            const float sleptBefore = p.sleep;
            p.sleep -= perStep.spawnSleepDecay;
            if (p.sleep < 0.0f)
            {
                // Woken inside the step: the move below covers the whole step,
                // so the part slept through is taken back first.
                p.position -= p.velocity * (sleptBefore / r.spawnSleepDecay);
                p.sleep = 0.0f;
            }
        }
        awake = p.sleep == 0.0f;
    }

    if (awake)
    {
        move(p);

        if (r.vortexEnable)
        {
            const geF3v axisPoint = r.vortexAxis * dot(p.position, r.vortexAxis);
            const geF3v towards = axisPoint - p.position;
            const float attenuation = 1.0f + r.vortexLatt * axisPoint.length() + r.vortexRatt * towards.length();
            p.velocity += towards * r.vortexPull / (kStepsPerSecond * attenuation);
        }

        slowDown(p, r);

        // Drawn first, before the rotation and the reach, which draw nothing.
        const bool drawsOnlyCount = perStep.drawsOnlyCount;
        if (!drawsOnlyCount && nextFraction() < perStep.directionNoiseP)
            p.velocity += nextDirection() * r.directionNoise;

        if (r.rotationEnabled)
        {
            p.rotationPhase += p.rotationSpeed;
            p.rotationSpeed *= r.rotationDecay;
            if (p.rotationPhase >= 1.0f)
                p.rotationPhase -= 1.0f;
            else if (p.rotationPhase < 0.0f)
                p.rotationPhase += 1.0f;
        }

        if (beyondReach(p))
        {
            dying = true;
            if (drawsOnlyCount)
                skipFractions(kNoiseDraws);
        }
        else if (drawsOnlyCount)
        {
            if (r.impactPlaneEnable && dot(r.impactPlaneNormal, p.position) + r.impactPlaneDistance <= 0.0f)
                dying = true;
            // Noise, decay, random birth, and the birth on death a dying particle asks about.
            skipFractions(kNoiseDraws + kDecayDraws + kRandomBirthDraws + (dying ? kDeathBirthDraws : 0u));
        }
        else
        {
            if (r.impactPlaneEnable && dot(r.impactPlaneNormal, p.position) + r.impactPlaneDistance <= 0.0f)
                dying = true;

            bool birthOnDeath = false;
            if (nextFraction() < perStep.birthDecayP)
            {
                dying = true;
                birthOnDeath = nextFraction() < r.birthSpawnDeathP;
            }
            else if (dying)
            {
                birthOnDeath = nextFraction() < r.birthSpawnDeathP;
            }
            const bool randomBirth = nextFraction() < perStep.birthSpawnRandomP;
            if ((randomBirth || birthOnDeath) && p.birthStep != m_step)
                spawnFrom(p, 0.0f);
        }
    }

    looks(p, r, perStep.sizeShape, perStep.intensityShape);
    return dying;
}
