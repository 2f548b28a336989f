// The damage state of one car: scores from impacts and loads, damage from
// scores, and what the damage does to the car; and the manager's pass,
// which shows the damage in the output record.
#include "core/sim/enRandom.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/vehicle/gaCarModel.h"
#include "physics/vehicle/gaSurfaceTypes.h"
#include "physics/vehicle/gaVehicleDamageState.h"
#include "physics/vehicle/gaVehicleEngine.h"
#include "physics/vehicle/tests/gaCarScene.h"
#include "physics/vehicle/tests/gaCarTest.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <cmath>
#include <limits>
#include <memory>

// Fixture for tests that drive one car's damage state directly, calling accumulate and apply by
// hand. Two things outlive a single test, the shared random generator and the surface table, so
// both are put back to their start here.
class gaVehicleDamageStateTest : public gaCarTest
{
protected:
    void SetUp() override
    {
        gaCarTest::SetUp();
        // Lost gears and wheel misalignment are not fixed by the inputs alone. Restarting the
        // shared generator makes every test see the same draws, whatever ran before it.
        enRandom::instance().reset();
        gaSurfaceTypes::reset();
    }
    void TearDown() override
    {
        // The surface table is changed by the tyre test through setGround. It is reset on the way
        // out as well, so that tests outside this fixture do not inherit those grounds.
        gaSurfaceTypes::reset();
        gaCarTest::TearDown();
    }

    // Every part with the same thresholds, reset 0, strength 1, maximum 100.
    static gaVehicleDescription damaging(float thresholdScore, float thresholdSpeed = 0.0f)
    {
        gaVehicleDescription description = defaultSet();
        // The order is speed threshold, score threshold, reset score, strength, maximum. The speed
        // threshold is what a light hit, a slip or a compression speed must exceed before it adds
        // to a score; the score threshold is what the score is later divided by.
        for (gaVehicleDamagePart& part : description.damage.parts)
            part = {thresholdSpeed, thresholdScore, 0.0f, 1.0f, 100.0f};
        return description;
    }
    // Writes a part's working values straight in, so that a test of apply can start from an exact
    // score without building it up through accumulate.
    static void setPart(gaVehicleDamageState::Part& part, float score, float threshold, float reset, float strength,
                        float damage, float maximum)
    {
        part.score = score;
        part.thresholdScore = threshold;
        part.resetScore = reset;
        part.strength = strength;
        part.damage = damage;
        part.maximum = maximum;
    }
    // A wheel standing on the surface, loaded as at rest.
    static void standOn(gaVehicleWheel& wheel, std::int32_t surface)
    {
        // Above zero means the wheel touches the ground; at zero neither its tyre nor its
        // suspension scores. The rate of zero keeps the suspension score out of the tyre cases.
        wheel.compression = 0.05f;
        wheel.compressionRate = 0.0f;
        wheel.surface = surface;
        // The load equals the weight the wheel carries, sprung share plus its own mass, which
        // makes the load factor in the tyre score exactly 1.
        wheel.load = 9.84f * (wheel.sprungShare + wheel.unsprungMass);
        wheel.spinRate = 10.0f;
    }
};

TEST_F(gaVehicleDamageStateTest, TheImpactThresholdIsTheRootOf882Point9)
{
    EXPECT_FLOAT_EQ(gaVehicleDamageState::kImpactThreshold, std::sqrt(882.9f));
    EXPECT_NEAR(gaVehicleDamageState::kImpactThreshold, 29.71364f, 1e-4f);
}

// A hit above kImpactThreshold gives each body part and each suspension its own score threshold
// times the hit's multiple of kImpactThreshold. Here 59.43 / 29.71 is about 2, so the scores are
// about 20 for the engine, 8 for steering, 12 for the gear and 6 for each suspension. Tyres get
// nothing from it.
TEST_F(gaVehicleDamageStateTest, AHardImpactScoresEveryPartByItsThresholdAndSkipsTheDrivetrainGearScore)
{
    gaVehicleDescription description = damaging(10.0f);
    description.damage.parts[gaVehicleDamageParams::kSteering].ThresholdDamageScore = 4.0f;
    description.damage.parts[gaVehicleDamageParams::kGear].ThresholdDamageScore = 6.0f;
    description.damage.parts[gaVehicleDamageParams::kSuspension].ThresholdDamageScore = 3.0f;
    gaCar& car = makeCar({}, description);
    car.engine().gear = 4;
    // A slip this large in fourth gear would swamp the gear score of about 12 if it were added, so
    // the exact comparison below shows that a hard impact leaves it out.
    car.engine().clutchSlip = 500.0f;
    // Hits are stored as negative values; the multiple is taken from the magnitude.
    touch.hardestHit.value = -59.43f;
    car.contact = &touch;

    gaVehicleDamageState state(car);
    state.accumulate();
    const float multiple = 59.43f / gaVehicleDamageState::kImpactThreshold;
    EXPECT_NEAR(multiple, 2.0f, 1e-3f);
    EXPECT_FLOAT_EQ(state.bodyState().engine.score, multiple * 10.0f);
    EXPECT_FLOAT_EQ(state.bodyState().steering.score, multiple * 4.0f);
    EXPECT_FLOAT_EQ(state.bodyState().gear.score, multiple * 6.0f) << "no clutch slip added";
    for (int w = 0; w < gaVehicle::kWheelCount; ++w)
    {
        EXPECT_FLOAT_EQ(state.wheelState(w).suspension.score, multiple * 3.0f);
        EXPECT_EQ(state.wheelState(w).tyre.score, 0.0f);
    }
}

// Below the impact threshold the hit is split along the body's axes instead. With strength 10 and
// direction (0.8 sideways, -0.6 lengthwise) the engine gets 6 and the steering 8, each less the
// speed threshold of 1. The gear gets the clutch slip of 7 less 1.
TEST_F(gaVehicleDamageStateTest, ALightHitInFrontScoresEngineAndSteeringByItsComponentsAndTheGearBySlip)
{
    gaCar& car = makeCar({}, damaging(10.0f, 1.0f));
    car.engine().gear = 3;
    car.engine().clutchSlip = 7.0f;
    const gaRigidBody& body = car.body();
    touch.hardestHit.value = -10.0f;
    // The contact point lies 1.5 ahead of the body's position along its z axis, and being in front
    // is what lets the engine score.
    touch.hardestHit.a = body.position + body.worldZAxis * 1.5f;
    touch.hardestHit.b = (body.worldZAxis * -0.6f) + (body.worldXAxis * 0.8f);
    car.contact = &touch;

    gaVehicleDamageState state(car);
    state.accumulate();
    EXPECT_NEAR(state.bodyState().engine.score, 6.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(state.bodyState().steering.score, 8.0f - 1.0f, 1e-4f);
    EXPECT_NEAR(state.bodyState().gear.score, 7.0f - 1.0f, 1e-4f);

    // Behind the body only the steering scores; second gear adds no slip.
    touch.hardestHit.a = body.position - body.worldZAxis * 1.5f;
    car.engine().gear = 2;
    // Scores add up over calls until apply takes them. The steering goes from 7 to 14, while
    // engine and gear keep the 5 and 6 of the first call.
    state.accumulate();
    EXPECT_NEAR(state.bodyState().engine.score, 5.0f, 1e-4f);
    EXPECT_NEAR(state.bodyState().steering.score, 14.0f, 1e-4f);
    EXPECT_NEAR(state.bodyState().gear.score, 6.0f, 1e-4f);
}

// The count of whole thresholds in the score sets the damage, and the rest is discarded: 35 over
// 10 counts 3, times strength 5 is 15, and the score falls to its reset value of 2. The torque
// factor starts at 100 and loses the same amount, giving 85.
TEST_F(gaVehicleDamageStateTest, EngineDamageIsWholeMultiplesOfTheThresholdAndTheTorqueFactorStopsAt50)
{
    gaCar& car = makeCar({}, damaging(10.0f));
    gaVehicleDamageState state(car);
    ASSERT_EQ(car.engine().torqueFactor, 100.0f);
    setPart(state.bodyState().engine, 35.0f, 10.0f, 2.0f, 5.0f, 0.0f, 20.0f);
    state.apply();
    EXPECT_EQ(state.bodyState().engine.score, 2.0f);
    EXPECT_EQ(state.bodyState().engine.damage, 15.0f);
    EXPECT_EQ(car.engine().torqueFactor, 85.0f);

    // Below the maximum once more: the last increase passes it, the factor floors.
    state.bodyState().engine.score = 45.0f;
    // The maximum is checked before the increase and does not cap it. The damage of 15 is still
    // under 20, so 4 times 5 is added in full and ends at 35, and the factor drops from 85 to 65.
    state.apply();
    EXPECT_EQ(state.bodyState().engine.damage, 35.0f);
    EXPECT_EQ(car.engine().torqueFactor, 65.0f);
    state.bodyState().engine.maximum = 100.0f;
    state.bodyState().engine.score = 45.0f;
    // Another 20 would take the factor from 65 to 45, so the floor of 50 shows. The maximum was
    // raised first, since a damage of 35 against 20 would have blocked the step.
    state.apply();
    EXPECT_EQ(car.engine().torqueFactor, 50.0f);

    // At the maximum nothing more is dealt and the score stays.
    state.bodyState().engine.maximum = 20.0f;
    state.bodyState().engine.score = 45.0f;
    state.apply();
    EXPECT_EQ(state.bodyState().engine.score, 45.0f);
}

TEST_F(gaVehicleDamageStateTest, TheTorqueFactorScalesTheEngineCurve)
{
    gaCar& car = makeCar();
    gaVehicleEngine& engine = car.engine();
    engine.angularVelocity = engine.revLimit * 0.5f;
    // With both damping terms at zero, torqueAt returns the curve's share alone, so the factor, a
    // percentage, must show as a plain ratio of 0.6.
    engine.liftOffDamping = 0.0f;
    engine.engineDamping = 0.0f;
    const float full = engine.torqueAt(1.0f);
    ASSERT_GT(full, 0.0f);
    engine.torqueFactor = 60.0f;
    EXPECT_FLOAT_EQ(engine.torqueAt(1.0f), full * 0.6f);
}

TEST_F(gaVehicleDamageStateTest, GearDamageTakesOneUsableForwardGearAndStillGrowsWhenNoneIsLeft)
{
    gaCar& car = makeCar({}, damaging(10.0f));
    gaVehicleEngine& engine = car.engine();
    // More than three gears are needed, because index 3 is used below as the only remaining
    // candidate.
    ASSERT_GT(engine.gearCount, 3);
    EXPECT_FALSE(engine.gearDamageable[gaVehicleEngine::kReverse]);
    EXPECT_FALSE(engine.gearDamageable[gaVehicleEngine::kNeutral]);
    gaVehicleDamageState state(car);

    // A score of 35 holds three thresholds, yet the damage rises by 2 and not 6, and only one gear
    // is lost. This differs from the engine, steering and tyres, where the count multiplies the
    // strength.
    setPart(state.bodyState().gear, 35.0f, 10.0f, 0.0f, 2.0f, 0.0f, 100.0f);
    state.apply();
    EXPECT_EQ(state.bodyState().gear.damage, 2.0f) << "the strength once, whatever the multiple";
    int lost = 0;
    // Which gear goes is left to the draw, so the test fixes only how many are lost and that
    // reverse and neutral are not among them.
    for (std::int32_t g = 0; g < engine.gearCount; ++g)
    {
        if (!engine.gearAvailable[static_cast<std::size_t>(g)])
        {
            ++lost;
            EXPECT_GE(g, gaVehicleEngine::kFirstForward);
        }
    }
    EXPECT_EQ(lost, 1);

    // With a single candidate it is that one.
    for (std::int32_t g = gaVehicleEngine::kFirstForward; g < engine.gearCount; ++g)
        engine.gearAvailable[static_cast<std::size_t>(g)] = g != 3 ? false : true;
    // A score of 11 holds the threshold of 10 once, enough for one more loss. The damage goes from
    // 2 to 4 here and to 6 in the step after, when no gear is left to take.
    state.bodyState().gear.score = 11.0f;
    state.apply();
    EXPECT_FALSE(engine.gearAvailable[3]);

    // None left: the damage still grows, nothing else changes.
    const std::vector<bool> before = engine.gearAvailable;
    state.bodyState().gear.score = 11.0f;
    state.apply();
    EXPECT_EQ(state.bodyState().gear.damage, 6.0f);
    EXPECT_EQ(engine.gearAvailable, before);
    EXPECT_TRUE(engine.gearAvailable[gaVehicleEngine::kReverse]);
}

TEST_F(gaVehicleDamageStateTest, OnlyTarmacHardDirtAndGravelScoreTheTyres)
{
    // The second argument is the surface index that a wheel reports, and the cases below refer to
    // grounds by that index. Grass and mud are the two that must not score.
    gaSurfaceTypes::setGround(gaSurfaceTypes::kTarmac, 0);
    gaSurfaceTypes::setGround(gaSurfaceTypes::kGrass, 1);
    gaSurfaceTypes::setGround(gaSurfaceTypes::kGravel, 2);
    gaSurfaceTypes::setGround(gaSurfaceTypes::kHardDirt, 3);
    gaSurfaceTypes::setGround(gaSurfaceTypes::kMud, 4);
    gaCar& car = makeCar({}, damaging(10.0f, 1.0f));
    struct Case
    {
        std::int32_t surface;
        bool scores;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}, Case{3, true}, Case{4, false}})
    {
        SCOPED_TRACE(c.surface);
        for (gaVehicleWheel& wheel : car.wheelSet())
            standOn(wheel, c.surface);
        // A new state for each case starts its scores at zero; a shared one would carry the score
        // of one ground into the next.
        gaVehicleDamageState state(car);
        state.accumulate();
        const gaVehicleWheel& wheel = car.wheel(0);
        // At rest: the rim speed alone, times a load factor of 1, less the threshold.
        const float expected = c.scores ? wheel.spinRate * wheel.radius - 1.0f : 0.0f;
        EXPECT_NEAR(state.wheelState(0).tyre.score, expected, 1e-3f);
    }

    // Off the ground neither the tyre nor the suspension scores.
    gaVehicleWheel& wheel = car.wheel(1);
    standOn(wheel, 0);
    wheel.compression = 0.0f;
    // A compression speed of 5 would score 4 if the wheel were on the ground. With the compression
    // at 0 it must be ignored, and a compression of 0.01 is enough to make it count.
    wheel.compressionRate = 5.0f;
    gaVehicleDamageState state(car);
    state.accumulate();
    EXPECT_EQ(state.wheelState(1).tyre.score, 0.0f);
    EXPECT_EQ(state.wheelState(1).suspension.score, 0.0f);
    wheel.compression = 0.01f;
    state.accumulate();
    EXPECT_NEAR(state.wheelState(1).suspension.score, 4.0f, 1e-5f) << "compression speed less threshold";
}

TEST_F(gaVehicleDamageStateTest, SuspensionDamageSoftensSpringAndDamperToTheirFloors)
{
    struct Case
    {
        float spring, damper, d, wantSpring, wantDamper;
    };
    // The spring loses the damage as an amount, with a floor of 5000. The damper loses the same
    // fraction, with a floor of 1000. First row: 1000 of 20000 is 5 percent, so 3000 becomes 2850.
    // Second row: the spring stops at 5000 instead of 4500, but the damper still shrinks by the
    // full 1000 / 5500. Third row: 1020 would become 969 and stops at 1000.
    const Case cases[] = {
        {20000.0f, 3000.0f, 1000.0f, 19000.0f, 2850.0f},
        {5500.0f, 3000.0f, 1000.0f, 5000.0f, 3000.0f * (1.0f - 1000.0f / 5500.0f)},
        {20000.0f, 1020.0f, 1000.0f, 19000.0f, 1000.0f},
    };
    gaCar& car = makeCar({}, damaging(10.0f));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.spring);
        gaVehicleDamageState state(car);
        gaVehicleWheel& wheel = car.wheel(2);
        wheel.springRate = c.spring;
        wheel.damperRate = c.damper;
        // A score of 15 over 10 counts once, so the damage dealt equals the strength d. The very
        // high maximum keeps it out of the way.
        setPart(state.wheelState(2).suspension, 15.0f, 10.0f, 0.0f, c.d, 0.0f, 1e6f);
        state.apply();
        EXPECT_FLOAT_EQ(wheel.springRate, c.wantSpring);
        EXPECT_FLOAT_EQ(wheel.damperRate, c.wantDamper);
        EXPECT_EQ(state.wheelState(2).suspension.damage, c.d);
    }
}

TEST_F(gaVehicleDamageStateTest, TyreDamageLowersTheScaleOfEveryTyreSetTheWheelHolds)
{
    gaCar& car = makeCar({}, damaging(10.0f));
    gaVehicleWheel& wheel = car.wheel(0);
    // A copy taken before the damage, to compare each tyre set against afterwards. Every set is
    // lowered, so a wheel that changes sets does not shed its damage.
    const gaTyreTable::TyreType before = wheel.tyres;
    gaVehicleDamageState state(car);
    // 25 over 10 counts 2, times strength 0.1 gives the 0.2 that is both added to the damage and
    // taken off each scale factor.
    setPart(state.wheelState(0).tyre, 25.0f, 10.0f, 1.0f, 0.1f, 0.0f, 1.0f);
    state.apply();
    for (std::size_t s = 0; s < before.size(); ++s)
        EXPECT_FLOAT_EQ(wheel.tyres[s].ScaleFactor, before[s].ScaleFactor - 0.2f);
    EXPECT_FLOAT_EQ(state.wheelState(0).tyre.damage, 0.2f);
    EXPECT_EQ(state.wheelState(0).tyre.score, 1.0f);
    EXPECT_EQ(car.wheel(1).tyres[0].ScaleFactor, before[0].ScaleFactor) << "only the damaged wheel";
}

// The damage of 2 times 0.01 sets the spread: each front wheel's offset may move by up to twice
// the damage, 0.04 to either side. Rear wheels are not steered and must not move at all.
TEST_F(gaVehicleDamageStateTest, SteeringDamageMisalignsOnlyTheSteeredWheelsWithinItsSpread)
{
    gaCar& car = makeCar({}, damaging(10.0f));
    float offsets[gaVehicle::kWheelCount];
    for (int w = 0; w < gaVehicle::kWheelCount; ++w)
        offsets[w] = car.wheel(w).steerOffset;
    gaVehicleDamageState state(car);
    setPart(state.bodyState().steering, 25.0f, 10.0f, 0.0f, 0.01f, 0.0f, 1.0f);
    state.apply();
    EXPECT_FLOAT_EQ(state.bodyState().steering.damage, 0.02f);
    const float g = 2.0f * 0.02f;
    int moved = 0;
    for (int w = 0; w < gaVehicle::kWheelCount; ++w)
    {
        const float change = car.wheel(w).steerOffset - offsets[w];
        if (car.wheel(w).front)
        {
            EXPECT_LE(std::fabs(change), g);
            moved += change != 0.0f ? 1 : 0;
        }
        else
        {
            EXPECT_EQ(change, 0.0f);
        }
    }
    // Both front wheels must have moved. A draw of exactly zero would fail this, which is one
    // reason the generator is restarted in SetUp.
    EXPECT_EQ(moved, 2);
}

// A threshold of 0 would turn the count into a division by zero. The part must instead take
// nothing, so damage stays 0 and the torque factor 100, even though the score of 5 is above the
// threshold and the hit is a hard one.
TEST_F(gaVehicleDamageStateTest, APartWithAThresholdOfZeroTakesNoDamageAndStaysFinite)
{
    gaCar& car = makeCar({}, damaging(0.0f));
    touch.hardestHit.value = -90.0f;
    car.contact = &touch;
    gaVehicleDamageState state(car);
    state.bodyState().engine.score = 5.0f;
    state.accumulate();
    state.apply();
    EXPECT_EQ(state.bodyState().engine.damage, 0.0f);
    EXPECT_EQ(car.engine().torqueFactor, 100.0f);
    EXPECT_TRUE(std::isfinite(state.bodyState().engine.score));
    EXPECT_EQ(state.bodyState().engine.fraction(), 0.0f) << "a maximum of 0 shows no damage";
    state.bodyState().engine.maximum = 0.0f;
    EXPECT_EQ(state.bodyState().engine.fraction(), 0.0f);
}

// take returns how many whole thresholds the score holds, limited to 1000000, and resets the score
// when it took something. 1e10 / 1e-30 and 1 / denorm_min both overflow a float to infinity, so
// the limit must apply before any conversion to an integer. NaN counts as 0.
TEST(gaVehicleDamagePart, ATinyThresholdOrAnEndlessScoreTakesABoundedCount)
{
    struct Case
    {
        const char* name;
        float threshold;
        float score;
        int taken;
    };
    const float endless = std::numeric_limits<float>::infinity();
    const Case cases[] = {
        {"whole multiples", 2.0f, 7.0f, 3},
        {"a tiny threshold", 1e-30f, 1e10f, 1000000},
        {"the smallest threshold", std::numeric_limits<float>::denorm_min(), 1.0f, 1000000},
        {"an endless score", 1.0f, endless, 1000000},
        {"not a number", 1.0f, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        gaVehicleDamageState::Part part;
        part.thresholdScore = c.threshold;
        // A part whose damage has reached its maximum takes nothing, so the maximum must be above
        // zero for the counts to appear.
        part.maximum = 100.0f;
        part.resetScore = 0.5f;
        part.score = c.score;
        EXPECT_EQ(part.take(), c.taken);
        if (c.taken > 0)
            EXPECT_EQ(part.score, 0.5f);
    }
}

// Fixture for the manager's pass over whole scenes. The car model must be installed before a scene
// is made and stay until the scene is gone, hence the order in TearDown.
class gaVehicleDamagePassTest : public gaCarTest
{
protected:
    void SetUp() override
    {
        gaCarTest::SetUp();
        gaVehicleModel::install(&gaCarModel::instance());
    }
    void TearDown() override
    {
        scene.reset();
        gaVehicleModel::install(nullptr);
        gaCarTest::TearDown();
    }
    std::unique_ptr<gaCarScene> scene;
};

// States are made by the update, not with the car, and are looked up by car. The pass also has to
// drop the state of a car that is gone, or the state would keep referring to it.
TEST_F(gaVehicleDamagePassTest, OneUpdateMakesAStatePerCarAndAVanishedCarsStateIsDropped)
{
    scene = std::make_unique<gaCarScene>(2, 1.0f);
    gaPhysicsManager& manager = scene->manager();
    gaCar* first = scene->car(0);
    gaCar* second = scene->car(1);
    scene->update();
    ASSERT_NE(manager.damageState(*first), nullptr);
    ASSERT_NE(manager.damageState(*second), nullptr);
    EXPECT_EQ(&manager.damageState(*first)->vehicle(), first);
    EXPECT_EQ(manager.damageStateCount(), 2u);

    enEntityManager::instance().findEntity(enName("Car0"))->kill();
    // The tick lets the entity manager carry out the kill before the next update looks at the
    // cars. The pointer first is not used from here on.
    enEntityManager::instance().tick();
    scene->update();
    ASSERT_EQ(scene->carCount(), 1);
    EXPECT_EQ(manager.damageStateCount(), 1u) << "the vanished car's state went with it";
    EXPECT_EQ(&manager.damageState(*second)->vehicle(), second);
}

TEST_F(gaVehicleDamagePassTest, EachSubStepShowsDamageOverMaximumInTheCarsOutputRecord)
{
    scene = std::make_unique<gaCarScene>(1, gaCarScene::kRestHeight);
    gaPhysicsManager& manager = scene->manager();
    gaCar* car = scene->car(0);
    ASSERT_NE(car, nullptr);
    // This first update only serves to create the state; the values set below are shown by the
    // second one.
    scene->update();
    gaVehicleDamageState* state = manager.damageState(*car);
    ASSERT_NE(state, nullptr);
    // Thresholds out of reach, so the update deals nothing of its own.
    const auto hold = [](gaVehicleDamageState::Part& part, float damage, float maximum) {
        part.thresholdScore = 1.0e9f;
        part.score = 0.0f;
        part.damage = damage;
        part.maximum = maximum;
    };
    hold(state->bodyState().engine, 5.0f, 20.0f);
    hold(state->bodyState().steering, 3.0f, 12.0f);
    hold(state->bodyState().gear, 7.0f, 0.0f); // no maximum: shows nothing
    // A zero threshold with a score of 5 and a zero maximum puts both divisions, score by
    // threshold and damage by maximum, at zero in the same part.
    state->bodyState().gear.thresholdScore = 0.0f; // takes nothing, shows no NaN
    state->bodyState().gear.score = 5.0f;
    for (int w = 0; w < gaVehicle::kWheelCount; ++w)
    {
        hold(state->wheelState(w).suspension, static_cast<float>(w), 8.0f);
        // The maxima are 0, 2, 4 and 6, so the wheels show 0, 1/2, 1/4 and 1/6. Different values
        // on each wheel would reveal a record filled from the wrong one.
        hold(state->wheelState(w).tyre, 1.0f, 2.0f * static_cast<float>(w)); // wheel 0: maximum 0
    }
    scene->update();
    const gaVehicleOutputData* record = gaVehicleOutputBroker::find(car->entityName);
    ASSERT_NE(record, nullptr);
    EXPECT_FLOAT_EQ(record->values.engineDamage, 0.25f);
    EXPECT_FLOAT_EQ(record->values.steeringDamage, 0.25f);
    EXPECT_EQ(record->values.gearDamage, 0.0f);
    EXPECT_EQ(state->bodyState().gear.damage, 7.0f);
    for (int w = 0; w < gaVehicle::kWheelCount; ++w)
    {
        SCOPED_TRACE(w);
        const gaWheelOutputValues& wheel = record->wheels[static_cast<std::size_t>(w)];
        EXPECT_FLOAT_EQ(wheel.suspensionDamage, static_cast<float>(w) / 8.0f);
        EXPECT_FLOAT_EQ(wheel.tyreDamage, w == 0 ? 0.0f : 1.0f / (2.0f * static_cast<float>(w)));
    }
}
