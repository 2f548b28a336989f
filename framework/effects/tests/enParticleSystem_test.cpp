/*
 * Drives the particle system step by step and checks counts, positions and lives against figures
 * worked out by hand, then hashes whole runs to pin down every bit. A test puts record types into
 * the shared table, spawns particles by type index and calls update, after which it reads the
 * slots. The rates in a record are per second while an update lasts 1/30 s, so values such as 30,
 * 15 or 6 stand for 1, 0.5 or 0.2 per step. Results that depend on draws are repeatable because
 * each system fills its random tables from a generator in a known state. Types must be in the
 * table before anything refers to them by index or name.
 */
#include "framework/effects/enParticleSystem.h"

#include "core/sim/enRandom.h"
#include "core/tests/enLogCapture.h"
#include "framework/effects/tests/enParticleTestTools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace
{
// Systems look types up in the one shared table, so it is reset before and after each test,
// leaving only the seed record and giving the first added type index 1.
class ParticleSystemTest : public testing::Test
{
protected:
    ParticleSystemTest() { table().reset(); }
    ~ParticleSystemTest() override { table().reset(); }

    static enParticleRecordManager& table() { return enParticleRecordManager::instance(); }

    // Gives the type index to spawn with. A name already in the table replaces that record and
    // keeps its index.
    int add(const enParticleRecord& record) { return table().addOrReplace(record); }

    // A type whose particles leave along +x at the speed (units per second).
    int addMover(const char* name, float speed, const std::function<void(enParticleRecord&)>& tweak = {})
    {
        enParticleRecord record = calmParticleRecord(name);
        record.directionInitial = {1.0f, 0.0f, 0.0f};
        record.speedInitial = speed;
        // Runs after the direction and speed are set, so a test can override them too. An empty
        // function, the default, counts as false and is skipped.
        if (tweak)
            tweak(record);
        return add(record);
    }

    // Declared before the system, which is built from it; members are constructed in the order of
    // their declaration.
    enRandom random;
    enParticleSystem system{random};
};

// The number drawn lies between min and max, and its fractional part is the chance of one particle
// more. A draw of 0.3, say, makes one particle in three requests out of ten.
TEST_F(ParticleSystemTest, RequestCountIsDrawnBetweenMinAndMaxAndRoundedByItsFraction)
{
    const int type = addMover("spark", 0.0f);
    enParticleSpawnRequest request = singleParticleRequest();

    // Equal whole bounds leave nothing to chance, so each of the 50 requests has to give exactly
    // two.
    request.countMin = 2.0f;
    request.countMax = 2.0f;
    for (int i = 0; i < 50; ++i)
    {
        const int before = system.getCount();
        system.spawnRequest(request, type);
        ASSERT_EQ(system.getCount() - before, 2) << "request " << i;
    }

    // A new system starts empty. About 2500 particles are expected from the loop and none die, as
    // update is not called, so the 5000 slots do not fill up and cut the count short.
    enParticleSystem fresh{random};
    request.countMin = 0.0f;
    request.countMax = 0.5f;
    int withOne = 0;
    constexpr int kRequests = 10000;
    for (int i = 0; i < kRequests; ++i)
    {
        const int before = fresh.getCount();
        fresh.spawnRequest(request, type);
        const int made = fresh.getCount() - before;
        ASSERT_LE(made, 1);
        withOne += made;
    }
    // The draw is spread evenly over 0 to 0.5, so its mean, 0.25, is the share of requests that
    // give one: 2500 of 10000. The tolerance of 200 is more than four standard deviations of such
    // a count if the draws are independent.
    EXPECT_NEAR(withOne, kRequests / 4, kRequests / 50) << "the expected count is the mean of min and max";
}

// Counts past the ints or not numbers at all: a full array or none, never
// an out-of-range cast.
TEST_F(ParticleSystemTest, CountsBeyondTheIntsOrNotNumbersAreBoundedBeforeTheCast)
{
    const int type = addMover("spark", 0.0f);
    struct Case
    {
        const char* name;
        float countMin;
        float countMax;
        int made;
    };
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Converting a float outside the range of int, or a NaN, is undefined in C++, so the limits
    // have to be applied while the number is still a float. The last case is 2 to the power 31,
    // the first whole number past the largest int. A single NaN bound is enough to make nothing,
    // even with a max of 4.
    const Case cases[] = {
        {"three thousand million", 3e9f, 3e9f, enParticleSystem::kMaxParticles},
        {"not a number", kNaN, kNaN, 0},
        {"min not a number", kNaN, 4.0f, 0},
        {"below the ints", -3e9f, -3e9f, 0},
        {"negative infinity", -kInfinity, -kInfinity, 0},
        {"past the ints by a fraction", 2147483648.0f, 2147483648.0f, enParticleSystem::kMaxParticles},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets its own empty system, so the count afterwards is just what the request
        // made.
        enParticleSystem local{random};
        enParticleSpawnRequest request = singleParticleRequest();
        request.countMin = c.countMin;
        request.countMax = c.countMax;
        local.spawnRequest(request, type);
        EXPECT_EQ(local.getCount(), c.made);
    }
}

// A record's own birth count takes the same bounds as a request's.
TEST_F(ParticleSystemTest, BirthCountsOfARecordAreBoundedAsRequestsAre)
{
    // The child type has to exist before the parent gives birth, as the parent knows it only by
    // name.
    addMover("spark", 0.0f);
    struct Case
    {
        const char* name;
        float count;
        // Includes the parent: a huge count fills the 4999 slots left beside it, and a NaN leaves
        // it alone.
        int after; // particles after one step
    };
    const Case cases[] = {
        {"three thousand million", 3e9f, enParticleSystem::kMaxParticles},
        {"not a number", std::numeric_limits<float>::quiet_NaN(), 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The same name is added in each case, so the second parent replaces the first and the
        // table does not grow.
        const int parent = addMover("parent", 0.0f, [&c](enParticleRecord& r) {
            r.birthSpawnRandomP = 30.0f; // one birth every step
            r.birthSpawnMin = c.count;
            r.birthSpawnMax = c.count;
            r.birthSpawnClassName1 = enName("spark");
        });
        enParticleSystem local{random};
        local.spawnRequest(singleParticleRequest(), parent);
        ASSERT_EQ(local.getCount(), 1);
        local.update();
        EXPECT_EQ(local.getCount(), c.after);
    }
}

// Each particle's place in the batch sets its sleep, not a draw. With i the place, it is 10 + 1 +
// (3 - 1) * i / 4, which gives 11, 11.5, 12 and 12.5; the max itself, 13, is not reached.
TEST_F(ParticleSystemTest, BatchSleepsSpreadEvenlyFromMinTowardsMaxPlusTheRequestSleep)
{
    const int type = addMover("spark", 0.0f, [](enParticleRecord& r) {
        r.spawnSleepMin = 1.0f;
        r.spawnSleepMax = 3.0f;
    });
    enParticleSpawnRequest request = singleParticleRequest();
    request.countMin = 4.0f;
    request.countMax = 4.0f;
    request.sleep = 10.0f;
    system.spawnRequest(request, type);
    ASSERT_EQ(system.getCount(), 4);
    const float expected[] = {11.0f, 11.5f, 12.0f, 12.5f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(system.get(i).sleep, expected[i]) << "particle " << i;
}

// A request to a full array is dropped, not queued: nothing appears later on its behalf. Slots
// freed by deaths can be used by the very next request.
TEST_F(ParticleSystemTest, AFullArrayTakesNothingUntilParticlesDie)
{
    // 15 per second takes 0.5 per step, so a life of 1 is used up by the second update.
    const int type = addMover("spark", 0.0f, [](enParticleRecord& r) { r.intensityEntropy = 15.0f; });
    enParticleSpawnRequest request = singleParticleRequest();
    // The count is a float in the request; 5000 is held exactly, so no extra particle hangs on a
    // fraction.
    request.countMin = enParticleSystem::kMaxParticles;
    request.countMax = enParticleSystem::kMaxParticles;
    system.spawnRequest(request, type);
    ASSERT_EQ(system.getCount(), enParticleSystem::kMaxParticles);

    system.spawnRequest(singleParticleRequest(), type);
    EXPECT_EQ(system.getCount(), enParticleSystem::kMaxParticles);

    system.update(); // intensity life 1 - 0.5
    EXPECT_EQ(system.getCount(), enParticleSystem::kMaxParticles);
    system.update(); // spent: every particle dies
    EXPECT_EQ(system.getCount(), 0);
    system.spawnRequest(singleParticleRequest(), type);
    EXPECT_EQ(system.getCount(), 1);
}

// Two kinds of unknown type are told apart. A bad index in a request is ignored without a word,
// while a record that names a missing child type logs an error each time it tries to give birth.
TEST_F(ParticleSystemTest, UnknownTypesSpawnNothing)
{
    const int parent = addMover("parent", 0.0f, [](enParticleRecord& r) {
        r.birthSpawnRandomP = 30.0f; // one birth attempt every step
        r.birthSpawnMin = 3.0f;
        r.birthSpawnMax = 3.0f;
        r.birthSpawnClassName1 = enName("no/such/type");
    });
    enLogCapture log;
    system.spawnRequest(singleParticleRequest(), -1);
    // One past the last record, the smallest index that is too large.
    system.spawnRequest(singleParticleRequest(), table().getCount());
    EXPECT_EQ(system.getCount(), 0);
    EXPECT_EQ(log.text(), "") << "an index outside the table is ignored silently";

    system.spawnRequest(singleParticleRequest(), parent);
    ASSERT_EQ(system.getCount(), 1);
    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        // Cleared before each step, so the second round shows that the message comes again and is
        // not given only once per name.
        log.clear();
        system.update();
        EXPECT_EQ(system.getCount(), 1) << "attempt " << attempt;
        // Three children were wanted but one line is expected: the batch ends at the first child
        // that cannot be made. The parent itself lives on.
        EXPECT_EQ(log.text(), "Error - tried to spawn undefined particle type [no/such/type]\n")
            << "attempt " << attempt;
    }
}

// Awake, the particle would move one unit per step, so an unchanged position shows that it sleeps.
// Its sleep is 1, the min, as it is the first of its batch, and nothing here makes it run down.
// Ageing goes on regardless: 0.2 per step uses up a life of 1 at the fifth update.
TEST_F(ParticleSystemTest, ASleeperWithoutDecayNeverMovesAndDiesByItsLife)
{
    const int type = addMover("sleeper", 30.0f, [](enParticleRecord& r) {
        r.spawnSleepMin = 1.0f;
        r.spawnSleepMax = 2.0f;
        r.birthDecayP = 30.0f; // would kill an awake particle at once
        r.intensityEntropy = 6.0f; // 0.2 of life per step
    });
    system.spawnRequest(singleParticleRequest({5.0f, 0.0f, 0.0f}), type);
    for (int step = 1; step <= 4; ++step)
    {
        system.update();
        ASSERT_EQ(system.getCount(), 1) << "step " << step;
        EXPECT_EQ(system.get(0).position, (geF3v{5.0f, 0.0f, 0.0f})) << "step " << step;
    }
    system.update();
    EXPECT_EQ(system.getCount(), 0);
}

// At 30 units per second a full step moves the particle by one unit, so the distance equals the
// awake part of the step. A sleep of 0.25 with a decay of 1 per step ends a quarter in and leaves
// 0.75. A sleep of 1.5 still has 0.5 to go and gives no movement.
TEST_F(ParticleSystemTest, AParticleMovesOnlyForThePartOfTheStepItIsAwake)
{
    struct Case
    {
        const char* name;
        float sleep; // at spawn; the decay takes 1 per step
        float expectedX;
    };
    const Case cases[] = {
        {"awake from the start", 0.0f, 1.0f},
        {"wakes a quarter in", 0.25f, 0.75f},
        {"wakes half way", 0.5f, 0.5f},
        {"wakes three quarters in", 0.75f, 0.25f},
        {"still asleep", 1.5f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        table().reset();
        const int type = addMover("waker", 30.0f, [&](enParticleRecord& r) {
            r.spawnSleepMin = c.sleep;
            r.spawnSleepMax = c.sleep;
            r.spawnSleepDecay = 30.0f;
        });
        enParticleSystem local{random};
        local.spawnRequest(singleParticleRequest(), type);
        local.update();
        ASSERT_EQ(local.getCount(), 1);
        EXPECT_NEAR(local.get(0).position.x, c.expectedX, 1e-5f);
        // Holds the position from before the move, which after the first update is the spawn
        // point, whether or not the particle woke.
        EXPECT_EQ(local.get(0).previousPosition, geF3v{});
    }
}

TEST_F(ParticleSystemTest, IntensityAndSizeFollowTheirLivesByTheirOrders)
{
    struct Case
    {
        const char* name;
        float order;
        float expectedFraction; // after one step: life 0.8 - 0.2
    };
    const Case cases[] = {
        {"order 0 keeps the fraction at 1", 0.0f, 1.0f},
        {"order 1 is the life", 1.0f, 0.6f},
        {"order 2 squares it", 2.0f, 0.36f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        table().reset();
        const int type = addMover("glow", 0.0f, [&](enParticleRecord& r) {
            r.intensityInitial = 0.8f;
            r.intensityEntropy = 6.0f;
            r.intensityOrder = c.order;
            r.intensityScale = 2.0f;
            r.intensityBase = 0.5f;
            r.sizeInitial = 0.8f;
            r.sizeEntropy = 6.0f;
            r.sizeOrder = c.order;
            // Scale and base differ from those of the intensity, so values mixed up between the
            // two would show.
            r.sizeScale = 3.0f;
            r.sizeBase = 1.0f;
        });
        enParticleSystem local{random};
        local.spawnRequest(singleParticleRequest(), type);
        local.update();
        ASSERT_EQ(local.getCount(), 1);
        const enParticleSystem::Particle& p = local.get(0);
        EXPECT_NEAR(p.intensityFraction, c.expectedFraction, 1e-5f);
        EXPECT_NEAR(p.intensity, c.expectedFraction * 2.0f + 0.5f, 1e-5f);
        EXPECT_NEAR(p.sizeFraction, c.expectedFraction, 1e-5f);
        EXPECT_NEAR(p.size, c.expectedFraction * 3.0f + 1.0f, 1e-5f);
    }
}

// If the update also ran over the particles added during it, each newborn would breed at once and
// the first step would fill the array.
TEST_F(ParticleSystemTest, ChildrenBornInAStepGiveNoBirthsInIt)
{
    // Every particle gives birth to one of its own kind on every step it is
    // allowed to, so the count doubles once per step and no faster.
    addMover("breeder", 0.0f, [](enParticleRecord& r) {
        r.birthSpawnRandomP = 30.0f;
        r.birthSpawnMin = 1.0f;
        r.birthSpawnMax = 1.0f;
        r.birthSpawnClassName1 = enName("breeder");
    });
    system.spawnRequest(singleParticleRequest(), table().indexOf(enName("breeder")));
    for (int step = 1; step <= 5; ++step)
    {
        system.update();
        EXPECT_EQ(system.getCount(), 1 << step) << "step " << step;
        // Newborns go to the end of the array and carry the number of the update that made them,
        // counted from 1. Nothing dies here, so the last slot still holds one of the latest.
        EXPECT_EQ(system.get(system.getCount() - 1).birthStep, step);
    }
}

// Removal does not keep the order. When slot 0 dies, the last particle, livesB, is moved into it,
// and livesA stays at 1. An index held across an update may therefore mean another particle.
TEST_F(ParticleSystemTest, ADyingParticlesSlotTakesTheLastLiveParticle)
{
    const int dies = addMover("dies", 0.0f, [](enParticleRecord& r) { r.birthDecayP = 30.0f; });
    const int livesA = addMover("livesA", 0.0f);
    const int livesB = addMover("livesB", 0.0f);
    system.spawnRequest(singleParticleRequest({0.0f, 0.0f, 0.0f}), dies);
    system.spawnRequest(singleParticleRequest({1.0f, 0.0f, 0.0f}), livesA);
    system.spawnRequest(singleParticleRequest({2.0f, 0.0f, 0.0f}), livesB);
    system.update();
    ASSERT_EQ(system.getCount(), 2);
    EXPECT_EQ(system.get(0).type, livesB);
    EXPECT_EQ(system.get(0).position.x, 2.0f);
    EXPECT_EQ(system.get(1).type, livesA);
}

// Each runner is at x = 1 after its single update, and the check is made on that new position, not
// on the one it started from.
TEST_F(ParticleSystemTest, DeathsByDistanceAndImpactPlane)
{
    struct Case
    {
        const char* name;
        std::function<void(enParticleRecord&)> tweak;
        float maxDistance;
        bool survives;
    };
    // For the plane, the normal times the position plus the distance decides. At x = 1 with the
    // normal -1 in x, a distance of 2 gives 1 and the particle lives; a distance of 1 gives
    // exactly 0, which already counts as a hit. The reach of 10 in these two cases keeps the
    // distance death out of the result.
    const Case cases[] = {
        {"within reach", {}, 1.5f, true},
        {"beyond reach", {}, 0.5f, false},
        {"above the plane",
         [](enParticleRecord& r) {
             r.impactPlaneEnable = true;
             r.impactPlaneNormal = {-1.0f, 0.0f, 0.0f};
             r.impactPlaneDistance = 2.0f;
         },
         10.0f, true},
        {"on the plane",
         [](enParticleRecord& r) {
             r.impactPlaneEnable = true;
             r.impactPlaneNormal = {-1.0f, 0.0f, 0.0f};
             r.impactPlaneDistance = 1.0f;
         },
         10.0f, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        table().reset();
        const int type = addMover("runner", 30.0f, c.tweak); // one unit per step
        enParticleSystem local{random};
        enParticleSpawnRequest request = singleParticleRequest();
        request.maxDistance = c.maxDistance;
        local.spawnRequest(request, type);
        local.update();
        EXPECT_EQ(local.getCount(), c.survives ? 1 : 0);
    }
}

// Shows the order within a step. The position moves by the old speed, 30 / 30 = 1, before friction
// takes a tenth and leaves 27. Gravity is subtracted, 15 * 2 / 30 = 1, so a positive y pulls
// downwards. The phase likewise gains the full 0.75 before the rotation speed is halved to 0.375.
TEST_F(ParticleSystemTest, GravityFrictionAndRotationActPerStep)
{
    const int type = addMover("leaf", 30.0f, [](enParticleRecord& r) {
        r.friction = 3.0f;                      // a tenth of the speed per step
        r.localGravity = {0.0f, 15.0f, 0.0f};   // with mass 2: 1 per step
        r.mass = 2.0f;
        r.rotationEnabled = true;
        r.rotationInitial = 0.75f;
        r.rotationDecay = 0.5f;
    });
    system.spawnRequest(singleParticleRequest(), type);
    system.update();
    // The reference stays good for the second update too: the slots are allocated once, and the
    // only particle keeps slot 0.
    const enParticleSystem::Particle& p = system.get(0);
    EXPECT_FLOAT_EQ(p.position.x, 1.0f);
    EXPECT_FLOAT_EQ(p.velocity.x, 27.0f);
    EXPECT_FLOAT_EQ(p.velocity.y, -1.0f);
    EXPECT_FLOAT_EQ(p.rotationPhase, 0.75f);
    EXPECT_FLOAT_EQ(p.rotationSpeed, 0.375f);
    system.update();
    // 0.75 + 0.375 = 1.125, of which only the part after the point is kept. The angle below is
    // that phase times two pi.
    EXPECT_FLOAT_EQ(p.rotationPhase, 0.125f) << "a phase past 1 wraps";
    EXPECT_FLOAT_EQ(p.rotationAngle, 0.125f * 6.2831855f);
}

// Two generators in the same starting state fill equal tables, and each system counts its own
// draws, so running the two in turn must not make them disturb each other. The type uses
// turbulence, noise, random deaths and births, so that a draw taken out of step soon shows in the
// positions.
TEST_F(ParticleSystemTest, SameGeneratorStateGivesTheSameParticles)
{
    addMover("noisy", 10.0f, [](enParticleRecord& r) {
        r.directionTurb = 0.5f;
        r.directionNoiseP = 15.0f;
        r.directionNoise = 2.0f;
        r.birthSpawnRandomP = 3.0f;
        r.birthSpawnMin = 0.0f;
        r.birthSpawnMax = 2.0f;
        r.birthSpawnClassName1 = enName("noisy");
        r.birthDecayP = 2.0f;
    });
    const int type = table().indexOf(enName("noisy"));
    enRandom firstRandom;
    enRandom secondRandom;
    enParticleSystem first{firstRandom};
    enParticleSystem second{secondRandom};
    enParticleSpawnRequest request = singleParticleRequest();
    request.countMax = 6.0f;
    for (int step = 0; step < 40; ++step)
    {
        first.spawnRequest(request, type);
        second.spawnRequest(request, type);
        first.update();
        second.update();
        // Stops at unequal counts before the loop reads the second system by indices taken from
        // the first.
        ASSERT_EQ(first.getCount(), second.getCount()) << "step " << step;
        for (int i = 0; i < first.getCount(); ++i)
            ASSERT_EQ(first.get(i).position, second.get(i).position) << "step " << step << " particle " << i;
    }
    EXPECT_GT(first.getCount(), 6) << "births happened";
}

// FNV-1a over the bits of every value of every live particle.
class ParticleBits
{
public:
    void add(float value)
    {
        // Works on the bit pattern, so even +0 and -0 give different hashes, though they compare
        // equal as floats.
        std::uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof bits);
        add(bits);
    }
    void add(const geF3v& v)
    {
        add(v.x);
        add(v.y);
        add(v.z);
    }
    void add(std::uint32_t word)
    {
        // Feeds the bytes from the lowest up by shifting, which makes the result independent of
        // the machine's byte order. The multiplication is meant to wrap at 32 bits.
        for (int shift = 0; shift < 32; shift += 8)
            m_hash = (m_hash ^ ((word >> shift) & 0xFFu)) * 16777619u;
    }
    void add(const enParticleSystem& system)
    {
        // The count goes in first, so even an empty system changes the hash. The cast picks the
        // overload: a plain int converts equally well to float and to unsigned, and the call would
        // be ambiguous.
        add(static_cast<std::uint32_t>(system.getCount()));
        for (int i = 0; i < system.getCount(); ++i)
        {
            const enParticleSystem::Particle& p = system.get(i);
            // The sequence of the fields is part of the expected figures in the tests below, as is
            // the order of the slots. Adding a field or moving one changes each figure, even if
            // the particles are the same. The zero lanes beside the vectors are left out.
            for (const geF3v* v : {&p.position, &p.origin, &p.previousPosition, &p.velocity, &p.initialVelocity})
                add(*v);
            for (float f : {p.rotationPhase, p.rotationAngle, p.rotationSpeed, p.sizeLife, p.sizeFraction, p.size,
                            p.intensityLife, p.intensityFraction, p.intensity, p.sleep, p.maxDistance})
                add(f);
            for (std::int32_t n : {p.birthStep, p.type, p.age})
                add(static_cast<std::uint32_t>(n));
        }
    }
    std::uint32_t value() const { return m_hash; }

private:
    std::uint32_t m_hash = 2166136261u;
};

// Every value of every particle, bit for bit, over steps of a few types
// that use every feature of a record (orders 0, 1 and fractional, sleeps
// woken inside a step, a vortex, rotation, noise, births on death and at
// random, an impact plane and a reach), with requests every few steps and
// a clear whose next spawns show where the random tables stand. The
// figure was taken from the system as it steps today: a change that is
// meant to be exact must keep it.
TEST_F(ParticleSystemTest, StepsKeepEveryParticleBitForBit)
{
    enParticleRecord ember{enName("ember")};
    ember.sizeOrder = 0.0f;
    ember.intensityOrder = 2.5f;
    ember.rotationEnabled = true;
    ember.rotationInitial = 0.3f;
    ember.rotationInitialTurb = 0.5f;
    ember.rotationDecay = 0.97f;
    ember.spawnSleepMax = 0.4f;
    ember.spawnSleepTurb = 0.5f;
    ember.spawnSleepDecay = 2.0f;
    ember.spawnDistribute = true;
    ember.speedInitial = 4.0f;
    ember.speedInitialTurb = 0.3f;
    ember.directionInitial = {0.0f, 1.0f, 0.0f};
    ember.impactPlaneEnable = true;
    ember.impactPlaneDistance = 0.5f;
    add(ember);

    // Smoke breeds both types: a draw below the ratio of 0.3 takes the second name, smoke itself,
    // and the rest give ember. The names are looked up at birth, so a type can name itself before
    // it is in the table.
    enParticleRecord smoke{enName("smoke")};
    smoke.sizeOrder = 1.0f;
    smoke.intensityOrder = 0.0f;
    smoke.sizeEntropy = 0.3f;
    smoke.intensityEntropy = 0.5f;
    smoke.vortexEnable = true;
    smoke.vortexPull = 3.0f;
    smoke.vortexLatt = 0.1f;
    smoke.vortexRatt = 0.2f;
    smoke.speedInherit = 0.5f;
    smoke.speedInheritTurb = 0.2f;
    smoke.directionNoiseP = 6.0f;
    smoke.directionNoise = 0.5f;
    smoke.birthSpawnDeathP = 0.5f;
    smoke.birthSpawnRandomP = 0.6f;
    smoke.birthSpawnMin = 0.5f;
    smoke.birthSpawnMax = 2.5f;
    smoke.birthSpawnClassName1 = enName("ember");
    smoke.birthSpawnClassName2 = enName("smoke");
    smoke.birthSpawnRatio = 0.3f;
    const int smokeType = add(smoke);
    const int emberType = table().indexOf(enName("ember"));

    ParticleBits bits;
    constexpr int kSteps = 90;
    for (int step = 0; step < kSteps; ++step)
    {
        // The two parities alternate the requests: steps 0, 6, 12 spawn smoke that is awake, and
        // steps 3, 9, 15 spawn embers with an extra sleep of 0.3. Over 90 steps that makes 15
        // requests of each.
        if (step % 3 == 0)
        {
            enParticleSpawnRequest request = singleParticleRequest({0.1f * step, 1.0f, -0.2f * step});
            request.velocity = {3.0f, 0.5f, -1.0f};
            request.distributionVelocity = {2.0f, 0.0f, 1.0f};
            request.countMin = 1.0f;
            request.countMax = 4.0f;
            request.maxDistance = 6.0f;
            request.sleep = step % 2 == 0 ? 0.0f : 0.3f;
            system.spawnRequest(request, step % 2 == 0 ? smokeType : emberType);
        }
        system.update();
        // Hashed after each step and not just at the end, so a difference that later dies out with
        // its particle still changes the figure.
        bits.add(system);
    }
    // Guards the figure's worth: a run in which nearly everything had died would hash little more
    // than counts.
    EXPECT_GT(system.getCount(), 10) << "the steps kept particles alive";
    system.clear();
    system.spawnRequest(singleParticleRequest(), smokeType);
    system.update();
    // Clearing resets neither the draw counters nor the step count, so this last particle depends
    // on how many draws the 90 steps used, and a step that draws once too often or too seldom
    // shows here.
    bits.add(system);
    // Depends on the fixture's generator being in its default state and on the exact sequence of
    // calls above; an added request or an extra spawn before this point changes it.
    EXPECT_EQ(bits.value(), 920285983u);
}
// The same over a crowd: a breeding type fills the array so that batches
// are cut short, a type leaves the table while its particles live, one
// particle is given a negative type, rotations wrap below zero, sleepers
// wake at every point of a step, and deaths and births of every kind swap
// slots within one step, and one type's draws can never meet their chances.
// Taken from the system as it stepped before its draws were counted.
TEST_F(ParticleSystemTest, ACrowdedArrayKeepsEveryParticleBitForBit)
{
    enParticleRecord grit{enName("grit")};
    grit.sizeOrder = 0.5f;
    grit.intensityOrder = 1.0f;
    grit.sizeEntropy = 0.7f;
    grit.intensityEntropy = 0.2f;
    grit.birthSizeDeathP = 0.0f;
    grit.rotationEnabled = true;
    // A negative start with a turbulence larger than itself lets rotations run both ways, so
    // phases have to wrap at 0 as well as at 1.
    grit.rotationInitial = -0.45f;
    grit.rotationInitialTurb = 0.8f;
    grit.rotationInherit = 0.5f;
    grit.rotationOffset = 0.25f;
    grit.rotationOffsetTurb = 0.5f;
    grit.rotationDecay = 1.01f;
    grit.spawnSleepMin = 0.05f;
    grit.spawnSleepMax = 0.5f;
    grit.spawnSleepTurb = 0.7f;
    grit.spawnSleepDecay = 3.0f;
    grit.speedInitial = 2.0f;
    grit.speedInitialTurb = 0.4f;
    grit.friction = 0.3f;
    grit.localGravity = {0.1f, 0.4f, -0.05f};
    grit.mass = 1.5f;
    grit.directionInitial = {0.0f, 0.5f, 1.0f};
    // No chance of a draw can be met: the steps only count them.
    grit.directionNoiseP = 0.0f;
    grit.birthDecayP = 0.0f;
    grit.impactPlaneEnable = true;
    grit.impactPlaneNormal = {0.0f, 1.0f, 0.0f};
    grit.impactPlaneDistance = 0.5f;
    add(grit);

    // The type that fills the array: it gives birth both at random and on dying, and 55 of 100
    // children are bursts again, the others grit.
    enParticleRecord burst{enName("burst")};
    burst.birthDecayP = 12.0f;
    burst.birthSpawnDeathP = 0.9f;
    burst.birthSpawnRandomP = 2.0f;
    burst.birthSpawnMin = 2.0f;
    burst.birthSpawnMax = 6.0f;
    burst.birthSpawnClassName1 = enName("burst");
    burst.birthSpawnClassName2 = enName("grit");
    burst.birthSpawnRatio = 0.45f;
    burst.sizeOrder = 1.0f;
    burst.intensityOrder = 3.0f;
    burst.speedInherit = 0.8f;
    burst.speedInitial = 1.0f;
    burst.spawnSleepMax = 0.1f;
    burst.spawnSleepDecay = 1.5f;
    const int burstType = add(burst);

    enParticleRecord swirl{enName("swirl")};
    swirl.vortexEnable = true;
    swirl.vortexPull = 5.0f;
    swirl.vortexLatt = 0.3f;
    swirl.vortexRatt = 0.05f;
    // Of length 1, since 0.36 + 0.64 = 1; the plane's normal below uses the same two numbers and
    // is of length 1 too.
    swirl.vortexAxis = {0.6f, 0.8f, 0.0f};
    swirl.directionNoiseP = 9.0f;
    swirl.directionNoise = 0.7f;
    swirl.birthSpawnRandomP = 1.5f;
    swirl.birthSpawnMin = 0.0f;
    swirl.birthSpawnMax = 1.5f;
    swirl.birthSpawnClassName1 = enName("grit");
    swirl.impactPlaneEnable = true;
    swirl.impactPlaneNormal = {0.0f, 0.8f, 0.6f};
    swirl.impactPlaneDistance = 1.0f;
    swirl.spawnDistribute = true;
    swirl.speedInitial = 3.0f;
    swirl.directionInitial = {1.0f, -0.2f, 0.0f};
    swirl.sizeOrder = 0.0f;
    swirl.intensityOrder = 0.0f;
    swirl.birthIntensityDeathP = 0.0f;
    const int swirlType = add(swirl);

    // Has to be the last type added. Removing a record moves the later ones down, and here none
    // follow, so the indices held for burst and swirl stay right after the removal.
    enParticleRecord doomed{enName("doomed")};
    doomed.speedInitial = 0.5f;
    doomed.directionInitial = {0.0f, 0.0f, 1.0f};
    doomed.sizeOrder = 2.0f;
    const int doomedType = add(doomed);

    ParticleBits bits;
    bool filled = false;
    constexpr int kSteps = 200;
    constexpr int kRemovalStep = 60;
    constexpr int kRetypeStep = 80;
    for (int step = 0; step < kSteps; ++step)
    {
        const float t = static_cast<float>(step);
        enParticleSpawnRequest request = singleParticleRequest({0.3f * t, 0.5f, 2.0f - 0.1f * t});
        request.velocity = {1.0f, 2.0f - 0.02f * t, 0.5f};
        request.distributionVelocity = {0.5f, 1.0f, 0.0f};
        request.countMin = 1.0f;
        request.countMax = 3.5f;
        request.maxDistance = 4.0f + 0.05f * t;
        request.rotationSpeed = 0.2f;
        request.sleep = step % 3 == 0 ? 0.2f : 0.0f;
        const int types[] = {burstType, swirlType, doomedType};
        // From the removal step on, the turns of the doomed type, those with a remainder of 2, are
        // skipped. Its index would by then lie outside the table.
        if (step < kRemovalStep || step % 3 != 2)
            system.spawnRequest(request, types[step % 3]);
        // Happens between the spawn and the update, so particles of the type are stepped at once
        // with an index one past the table's end.
        if (step == kRemovalStep)
            table().removeAt(doomedType);
        // Changes a slot in the middle, so the negative type is met with ordinary particles on
        // both sides. With an empty array there would be no live slot to change.
        if (step == kRetypeStep && system.getCount() > 0)
            system.get(system.getCount() / 2).type = -1;
        system.update();
        // Looked at after each update, so the array has to be full once the deaths of that step
        // are done, not just for a moment within it.
        filled = filled || system.getCount() == enParticleSystem::kMaxParticles;
        bits.add(system);
    }
    // Without a full array the figure would no longer cover batches cut short, so this is checked
    // beside it.
    EXPECT_TRUE(filled) << "the breeders filled the array";
    EXPECT_EQ(bits.value(), 3980615344u);
}

// A type whose chances are never met and that has no vortex, rotation or
// impact plane takes the plain step, its draws counted in one sum. The
// same type with an impact plane no particle ever reaches takes the full
// step. Both runs must give every particle bit for bit, step by step,
// while a breeding type beside it reads the draws the plain ones counted,
// and while plain particles sleep, wake, fade out, shrink out and pass
// their reach.
TEST_F(ParticleSystemTest, APlainStepIsTheFullStepOfATypeThatAsksNothing)
{
    // All four chances are zero and no vortex, rotation or impact plane is switched on here, which
    // is what makes the type eligible. Its lives still run down: 2 per second takes a fifteenth of
    // intensity per step, 1.5 a twentieth of size.
    enParticleRecord dust{enName("dust")};
    dust.directionNoiseP = 0.0f;
    dust.birthDecayP = 0.0f;
    dust.birthSpawnDeathP = 0.0f;
    dust.birthSpawnRandomP = 0.0f;
    dust.intensityOrder = 1.0f;
    dust.intensityEntropy = 2.0f;
    dust.intensityInitialTurb = 0.4f;
    dust.sizeOrder = 0.0f;
    dust.sizeEntropy = 1.5f;
    dust.sizeInitialTurb = 0.5f;
    dust.birthSizeDeathP = 0.5f;
    dust.friction = 0.2f;
    dust.localGravity = {0.0f, -0.3f, 0.1f};
    dust.speedInitial = 3.0f;
    dust.speedInitialTurb = 0.5f;
    dust.directionInitial = {1.0f, 0.4f, 0.0f};
    dust.spawnSleepMax = 0.3f;
    dust.spawnSleepTurb = 0.6f;
    dust.spawnSleepDecay = 2.0f;

    // Has chances of its own and so needs the values of its draws. If the plain steps beside it
    // counted one draw too many or too few, its births and deaths would change and the hashes with
    // them.
    enParticleRecord burst{enName("burst")};
    burst.birthDecayP = 4.0f;
    burst.birthSpawnDeathP = 0.8f;
    burst.birthSpawnRandomP = 3.0f;
    burst.birthSpawnMin = 1.0f;
    burst.birthSpawnMax = 3.0f;
    burst.birthSpawnClassName1 = enName("dust");
    burst.birthSpawnClassName2 = enName("burst");
    burst.birthSpawnRatio = 0.3f;
    burst.directionNoiseP = 5.0f;
    burst.directionNoise = 0.4f;
    burst.speedInitial = 1.0f;

    // A copy with the plane added and nothing else changed, so any difference between the runs
    // comes from the way the step is taken.
    enParticleRecord fullDust = dust;
    fullDust.impactPlaneEnable = true;
    fullDust.impactPlaneNormal = {0.0f, 1.0f, 0.0f};
    // With the normal pointing up, the height plus this distance stays far above zero for any
    // position reached here, so the plane is tested in each step but does not kill.
    fullDust.impactPlaneDistance = 1.0e30f;

    struct Run
    {
        std::vector<std::uint32_t> hashes;
        bool plainSeen = false;
        int most = 0; // live particles at the fullest step
    };
    // Both runs start alike: the table is reset, the two types go in the same order and so get the
    // same indices, and the generator is new. The indices matter because a particle's type is part
    // of its hash.
    const auto run = [this, &burst](const enParticleRecord& dustType) {
        table().reset();
        const int dustIndex = add(dustType);
        const int burstIndex = add(burst);
        enRandom generator;
        enParticleSystem local{generator};
        Run result;
        constexpr int kSteps = 120;
        for (int step = 0; step < kSteps; ++step)
        {
            const float t = static_cast<float>(step);
            enParticleSpawnRequest request = singleParticleRequest({0.2f * t, 1.0f, -0.1f * t});
            request.velocity = {2.0f, 1.0f - 0.01f * t, 0.5f};
            request.countMin = 1.0f;
            request.countMax = 4.0f;
            // Every fourth request has a reach of only 0.3, so that its particles end by distance,
            // while 50 leaves the others to end by their lives or by chance.
            request.maxDistance = step % 4 == 0 ? 0.3f : 50.0f;
            request.sleep = step % 5 == 0 ? 0.1f : 0.0f;
            local.spawnRequest(request, step % 3 == 0 ? burstIndex : dustIndex);
            local.update();
            // Read from the table's own record after the update, not from the one passed in, which
            // is only a copy. One step with the flag set is enough.
            result.plainSeen = result.plainSeen || table().get(dustIndex).stepValues.plain;
            result.most = std::max(result.most, local.getCount());
            // A new hash for each step, unlike the running one in the tests above, so that a
            // mismatch names the step it first appears in.
            ParticleBits bits;
            bits.add(local);
            result.hashes.push_back(bits.value());
        }
        return result;
    };
    const Run plain = run(dust);
    const Run full = run(fullDust);
    // This check and the next keep the comparison honest: if both runs took the same path, their
    // hashes would agree and prove nothing.
    EXPECT_TRUE(plain.plainSeen) << "the dust took the plain step";
    EXPECT_FALSE(full.plainSeen) << "the dust with a plane took the full step";
    EXPECT_GT(plain.most, 20) << "the steps kept particles alive";
    // Equal lengths have to be certain before the loop indexes both lists by the length of the
    // first.
    ASSERT_EQ(plain.hashes.size(), full.hashes.size());
    for (std::size_t step = 0; step < plain.hashes.size(); ++step)
        ASSERT_EQ(plain.hashes[step], full.hashes[step]) << "step " << step;
}
} // namespace
