// The reset manager on a race line along +x (markers 10 apart on flat
// ground at y = 0, a landscape the probe hits): the reasons and their
// countdowns, the braking and the warning, the pose on the line, the other
// car near the marker, and the cases in which nothing is reset.
#include "game/race/resets/gaVehicleResetManager.h"

#include "game/race/limits/gaLimitsAI.h"

#include "core/collision/enCollisionServices.h"
#include "core/xml/enXmlElement.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "framework/playback/enSoundEmitter.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
// Flat ground at y = 0 under the entity named "landscape", with a normal
// of the test's choosing.
class gaResetGroundQuery : public enGeometryQuery
{
public:
    void getHitPosition(geF3v& out) const override { out = m_hit; }
    void getHitNormal(geF3v& out) const override { out = normal; }
    bool hasHit() const override { return m_hasHit; }
    // Only the flag is cleared, so a hit position left from an earlier probe counts for nothing
    // until hasHit is true again.
    void reset() override { m_hasHit = false; }
    void testSegment(const geF3v& start, const geF3v& end, enEntity* entity) override
    {
        ++tests;
        // A segment tested against another entity, or against none, leaves the hit as it was. A
        // world without the landscape entity therefore gives the manager no ground.
        if (entity == nullptr || std::string(entity->getName().getText()) != "landscape")
            return;
        // The segment must run downwards through y = 0. A probe of kProbeReach about a marker on
        // this ground goes from y = 2 to y = -2 and passes.
        if (start.y >= 0.0f && end.y <= 0.0f)
        {
            // The start's x and z are taken over unchanged, which is right for vertical segments
            // only.
            m_hit = {start.x, 0.0f, start.z};
            m_hasHit = true;
        }
    }

    geF3v normal{0.0f, 1.0f, 0.0f};
    int tests = 0;

private:
    geF3v m_hit;
    bool m_hasHit = false;
};

// What the physics does with a reset request, later in the tick than the
// reset manager and the limits: the car's output record moves to the pose.
// The player's controls then write the reset button's state, up.
class gaResetTestCarMover : public enAI
{
public:
    gaResetTestCarMover(enController_Car& controller, gaVehicleOutputData& output)
        : enAI(enName("gaResetTestCarMover")), m_controller(controller), m_output(output)
    {
    }
    void update(enEntity&) override
    {
        // The pose is read only while the request stands, since resetPose keeps its last value
        // between resets.
        if (m_controller.reset)
            m_output.values.position = m_controller.resetPose.position();
        // The manager's request and the driver's button share this flag. Left set, it would look
        // like a new press on the next tick and start another countdown of 105.
        m_controller.reset = false;
    }

private:
    enController_Car& m_controller;
    gaVehicleOutputData& m_output;
};
}

// Common world for the tests: a line of markers, a landscape entity, and cars whose broker entries
// and controllers a test changes before it ticks. Results are read back from the broker and from
// the controller records.
class gaVehicleResetManagerTest : public gaRaceTest
{
protected:
    static constexpr int kLineMarkers = 20;

    void SetUp() override
    {
        gaRaceTest::SetUp();
        enCollisionServices::instance().installGeometryQuery(&ground);
    }
    void TearDown() override
    {
        // The controllers go before the base fixture takes down the world they were made in.
        controllers.clear();
        gaRaceTest::TearDown();
    }

    static void raceLine(int count = kLineMarkers)
    {
        // Marker k lies at x = 10k, so the default line runs from marker 0 at x = 0 to marker 19
        // at x = 190, and expected positions can be read off the marker number.
        std::vector<geF3v> positions;
        for (int k = 0; k < count; ++k)
            positions.push_back({10.0f * static_cast<float>(k), 0.0f, 0.0f});
        markers("RaceLine", positions);
    }
    static void landscape()
    {
        auto* entity = new enEntity;
        entity->setName(enName("landscape"));
    }
    // Cars of the given player types, each with a controller and an output
    // record at rest at x = 10i; HUD 0 shows car 0, HUD 1 car 1.
    gaVehicleResetManager& startResets(const std::vector<int>& playerTypes, bool withControllers = true)
    {
        // The broker entries are written before the manager is attached, because it takes the
        // number of cars when it starts and does not pick up later ones.
        broker.setInt(enName("Race/NumCars"), static_cast<int>(playerTypes.size()));
        broker.setInt(enName("Hud/Hud0/PlayerID"), 0);
        broker.setInt(enName("Hud/Hud1/PlayerID"), 1);
        broker.setFloat(enName("Sound/SFX/Volume"), 0.7f);
        for (std::size_t i = 0; i < playerTypes.size(); ++i)
        {
            const int car = static_cast<int>(i);
            broker.setInt(key("Race/Car%d/PlayerType", car), playerTypes[i]);
            broker.setFloat(key("Race/Car%d/Progress", car), 0.5f);
            broker.setXmlData(key("Car%d", car), std::make_unique<gaVehicleOutputData>());
            // Half a metre over the ground, so a position of y = 1 seen later comes from a reset
            // and not from this setup.
            output(car).values.position = {10.0f * static_cast<float>(car), 0.5f, 0.0f};
            if (withControllers)
                controllers.push_back(std::make_unique<enController_Car>(car, enController_Car::ControlBlock{}));
        }
        m_host = new enEntity;
        auto behaviour = std::make_unique<gaVehicleResetManager>();
        // The reference stays good after the move below, which hands over the pointer and leaves
        // the object where it is.
        gaVehicleResetManager& made = *behaviour;
        // Attaching also starts the manager: tests call resetCar, checkWater and the counters
        // straight afterwards, without a tick between.
        m_host->setAI(0, std::move(behaviour));
        return made;
    }
    gaVehicleOutputData& output(int car)
    {
        // The cast result is dereferenced unchecked, so the car's output record must still be in
        // the broker when this is called.
        return *dynamic_cast<gaVehicleOutputData*>(broker.getXmlData(key("Car%d", car)));
    }
    void waterDepth(int car, float depth)
    {
        // All wheels get the same depth, so the outcome does not hang on how the manager combines
        // them.
        for (gaWheelOutputValues& wheel : output(car).wheels)
            wheel.waterDepth = depth;
    }
    enController_Car& controller(int car) { return *controllers[static_cast<std::size_t>(car)]; }
    // ResetNo goes up when a car is really placed, not when a countdown merely runs out, which
    // makes it the tests' evidence of a reset.
    std::int32_t resets(int car) { return broker.getInt(key("Race/Car%d/ResetNo", car)); }
    bool resetting(int car) { return broker.getBool(key("Race/Car%d/Resetting", car)); }
    // Ticks until car's first reset; 0 when none comes within the limit.
    int ticksToReset(int car, int limit)
    {
        // Ticks count from 1, so a countdown of one tick that starts at once gives 1, and 0 stays
        // free to mean no reset.
        for (int tick = 1; tick <= limit; ++tick)
        {
            manager.tick();
            if (resets(car) > 0)
                return tick;
        }
        return 0;
    }
    static void expectRow(const geF44m& m, int row, const geF3v& expected)
    {
        SCOPED_TRACE(row);
        EXPECT_NEAR(m.m[row][0], expected.x, 1e-6f);
        EXPECT_NEAR(m.m[row][1], expected.y, 1e-6f);
        EXPECT_NEAR(m.m[row][2], expected.z, 1e-6f);
    }

    gaResetGroundQuery ground;
    std::vector<std::unique_ptr<enController_Car>> controllers;
    enEntity* m_host = nullptr;
};

TEST_F(gaVehicleResetManagerTest, StartRunsFirstAndClearsEveryCarsResetValues)
{
    // Car 1 begins with values as if left by an earlier race while car 0 has none; both must end
    // up at zero and false, and defined.
    broker.setInt(key("Race/Car%d/ResetNo", 1), 4);
    broker.setBool(key("Race/Car%d/Resetting", 1), true);
    startResets({1, 2});
    EXPECT_EQ(m_host->getTickPriority(), 6);
    for (int car = 0; car < 2; ++car)
    {
        EXPECT_EQ(resets(car), 0);
        EXPECT_TRUE(broker.isDefined(key("Race/Car%d/Resetting", car)));
        EXPECT_FALSE(resetting(car));
    }
    // A manager that was never attached or started must still be able to write its parameters.
    EXPECT_NE(std::unique_ptr<enXmlElement>(gaVehicleResetManager().writeParams()), nullptr);
}

TEST_F(gaVehicleResetManagerTest, TheResetButtonBrakes105TicksWarnsTheHudCarsThenPlacesTheCarOnItsLastMarker)
{
    struct Case
    {
        const char* edge;
        int car;
        int warnings;
    };
    // startResets shows car 0 on HUD 0 and car 1 on HUD 1, so car 2 is a human's car without a
    // HUD. It brakes and resets like the others but gives no warning.
    const Case cases[] = {{"HUD 0", 0, 7}, {"HUD 1", 1, 7}, {"no HUD", 2, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resetWorld();
        resetRace();
        // startResets appends controllers and controller() counts from the front, so without this
        // clear index 0 would still be the previous case's car.
        controllers.clear();
        enCollisionServices::instance().installGeometryQuery(&ground);
        // A unit normal, since 0.64 + 0.36 = 1, tilted across the line but perpendicular to +x. It
        // thus passes into the pose unchanged, and a pose with plain vertical up would fail.
        ground.normal = {0.0f, 0.8f, 0.6f};
        raceLine();
        landscape();
        gaVehicleResetManager& resetsManager = startResets({1, 1, 1});
        broker.setInt(key("Race/Car%d/LastMarker", c.car), 5);
        // One press is enough: the manager takes the flag away on the first tick and the countdown
        // goes on by itself.
        controller(c.car).reset = true;
        // Full throttle to begin with, so the zero checked below has to come from the manager.
        controller(c.car).accelerator = 1.0f;
        int warnings = 0;
        for (int tick = 1; tick < 105; ++tick)
        {
            manager.tick();
            ASSERT_EQ(resets(c.car), 0) << tick;
            EXPECT_EQ(controller(c.car).brake, 1.0f);
            EXPECT_EQ(controller(c.car).handbrake, 1.0f);
            EXPECT_EQ(controller(c.car).accelerator, 0.0f);
            EXPECT_FALSE(controller(c.car).reset) << "held back while the countdown runs";
            EXPECT_TRUE(resetting(c.car));
            if (resetsManager.warningSound()->play)
            {
                // The countdown stands at 106 - tick when the warning is decided: 105 on tick 1,
                // 90 on tick 16, and so on to 15 on tick 91, which makes seven warnings.
                EXPECT_EQ((tick - 1) % 15, 0) << tick;
                EXPECT_EQ(resetsManager.warningSound()->volume, 0.7f);
                // Cleared by hand so that each warning is counted once; the flag would otherwise
                // still be set on the next tick.
                resetsManager.warningSound()->play = false;
                ++warnings;
            }
        }
        EXPECT_EQ(warnings, c.warnings);
        manager.tick();
        EXPECT_EQ(resets(c.car), 1) << "on the 105th tick";
        EXPECT_TRUE(controller(c.car).reset);
        const geF44m& pose = controller(c.car).resetPose;
        const geF3v up{0.0f, 0.8f, 0.6f};
        const geF3v direction{1.0f, 0.0f, 0.0f};
        // The cross product of (0, 0.8, 0.6) and (1, 0, 0) is (0, 0.6, -0.8). Swapping the
        // operands would turn the side row round and mirror the car.
        expectRow(pose, 0, cross(up, direction));
        expectRow(pose, 1, up);
        expectRow(pose, 2, direction);
        // Marker 5 gives x = 50. The placement height is added along y, not along the tilted
        // normal, which would give (50, 0.8, 0.6).
        expectRow(pose, 3, {50.0f, 1.0f, 0.0f});
        EXPECT_EQ(pose.m[3][3], 1.0f);
        EXPECT_EQ(pose.m[1][3], 0.0f);
        // The input layer takes the press away; the countdown is over.
        controller(c.car).reset = false;
        manager.tick();
        EXPECT_EQ(resetsManager.countdown(c.car), 0);
        EXPECT_FALSE(resetting(c.car));
        // A countdown belongs to one car, so the other two must not have been placed.
        for (int other = 0; other < 3; ++other)
            EXPECT_EQ(resets(other), other == c.car ? 1 : 0);
    }
}

TEST_F(gaVehicleResetManagerTest, OutOfLimitsResetsAfterFiveTicksWithoutSayingResetting)
{
    raceLine();
    landscape();
    startResets({1});
    broker.setInt(key("Race/Car%d/LastMarker", 0), 3);
    // Nothing else writes LimitState in this world, so it holds at 2 through the countdown. The
    // fifth tick takes the count from 1 to 0 and places the car.
    broker.setInt(key("Race/Car%d/LimitState", 0), 2);
    for (int tick = 1; tick < 5; ++tick)
    {
        manager.tick();
        EXPECT_EQ(resets(0), 0);
        EXPECT_FALSE(resetting(0));
        EXPECT_EQ(controller(0).brake, 1.0f);
    }
    manager.tick();
    EXPECT_EQ(resets(0), 1);
    EXPECT_FALSE(resetting(0));
    expectRow(controller(0).resetPose, 3, {30.0f, 1.0f, 0.0f});
}

// The race's order within a tick: the reset manager first, then the limits,
// then the physics, which carries out the reset. The limits thus judge the
// car where it left the course on the tick of its reset, and the manager
// reads that on the next tick: it must not count as a second time out.
TEST_F(gaVehicleResetManagerTest, ACarOutOfLimitsIsResetOnceAndStaysOnTheLine)
{
    raceLine();
    landscape();
    // The two inner limits lie 5 m and the two outer ones 10 m to either side of the race line,
    // each with as many markers as the line itself.
    for (float z : {-10.0f, -5.0f, 5.0f, 10.0f})
    {
        std::vector<geF3v> line;
        for (int k = 0; k < kLineMarkers; ++k)
            line.push_back({10.0f * static_cast<float>(k), 0.0f, z});
        markers(z < -7.0f ? "LeftOuterLimit" : z < 0.0f ? "LeftInnerLimit" : z < 7.0f ? "RightInnerLimit" : "RightOuterLimit",
                line);
    }
    gaVehicleResetManager& resetsManager = startResets({1});
    broker.setInt(key("Race/Car%d/LastMarker", 0), 10);
    // At z = 14 the car is 4 m past the right outer limit. Its x of 105 differs from marker 10's
    // 100, so the final position shows that it was placed.
    output(0).values.position = {105.0f, 0.5f, 14.0f};
    auto* limits = new enEntity;
    limits->setAI(0, std::make_unique<gaLimitsAI>());
    auto* physics = new enEntity;
    // The lowest priority makes the mover run after the limits. If it ran before them, they would
    // already see the car back on the line and the late judgement tested here would not occur.
    physics->setTickPriority(enEntity::kLowestPriority);
    physics->setAI(0, std::make_unique<gaResetTestCarMover>(controller(0), output(0)));
    int resetTick = 0;
    // The loop goes on after the first reset, so that a second countdown or a second reset would
    // show.
    for (int tick = 1; tick <= 60; ++tick)
    {
        manager.tick();
        if (resetTick == 0 && resets(0) > 0)
            resetTick = tick;
    }
    EXPECT_EQ(resetTick, gaLimitsAI::kOutsideTicks + gaVehicleResetManager::kOutOfLimitsTicks)
        << "out after the limits' run of ticks, reset after the manager's countdown";
    EXPECT_EQ(resets(0), 1) << "one time out, one reset";
    EXPECT_EQ(output(0).values.position.x, 100.0f);
    EXPECT_EQ(broker.getInt(key("Race/Car%d/LimitState", 0)), 0);
    EXPECT_EQ(resetsManager.countdown(0), 0) << "no countdown holds the car";
}

TEST_F(gaVehicleResetManagerTest, AtTheLastMarkerTheCarFacesAlongTheFinalSegment)
{
    // The last segment is the only one off the x axis: (3, 0, 4) with length 5 gives the direction
    // (0.6, 0, 0.8). Marker 3 has no successor, so the segment leading to it must be used.
    markers("RaceLine", {{0.0f, 0.0f, 0.0f}, {10.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {23.0f, 0.0f, 4.0f}});
    landscape();
    gaVehicleResetManager& resetsManager = startResets({1});
    broker.setInt(key("Race/Car%d/LastMarker", 0), 3);
    // Called directly, resetCar places the car at once, with no reason, countdown or tick needed.
    resetsManager.resetCar(0);
    EXPECT_EQ(resets(0), 1);
    expectRow(controller(0).resetPose, 2, {0.6f, 0.0f, 0.8f});
    expectRow(controller(0).resetPose, 3, {23.0f, 1.0f, 4.0f});
}

TEST_F(gaVehicleResetManagerTest, AnUnusableLastMarkerTakesTheMarkerNearestTheCar)
{
    struct Case
    {
        const char* edge;
        bool defined;
        std::int32_t marker;
    };
    // Usable markers run from 0 to 19 here, so -1 and 20 are the nearest values outside on either
    // side.
    const Case cases[] = {{"never written", false, 0}, {"off the line", true, -1}, {"past the end", true, 20}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resetWorld();
        resetRace();
        controllers.clear();
        enCollisionServices::instance().installGeometryQuery(&ground);
        raceLine();
        landscape();
        auto* car = new enEntity;
        car->setName(enName("Car0"));
        // Marker 7 at x = 70 is nearest to this entity. The output record is still at x = 0 and
        // would give marker 0, so the expected 70 shows that the entity's transform is used.
        car->get3d().transform.setPosition({72.0f, 5.0f, 3.0f});
        gaVehicleResetManager& resetsManager = startResets({1});
        if (c.defined)
            broker.setInt(key("Race/Car%d/LastMarker", 0), c.marker);
        resetsManager.resetCar(0);
        EXPECT_EQ(resets(0), 1);
        expectRow(controller(0).resetPose, 2, {1.0f, 0.0f, 0.0f});
        expectRow(controller(0).resetPose, 3, {70.0f, 1.0f, 0.0f});
    }
}

TEST_F(gaVehicleResetManagerTest, AnotherCarCloseAheadOfTheMarkerMovesTheResetBack)
{
    struct Case
    {
        const char* edge;
        float otherX;
        // For the first case, the other car at 85 is 35 m ahead of marker 5 and so too close; from
        // marker 4 at x = 40 it is 45 m ahead, beyond kCrowdedDistance, and the search stops
        // there.
        float markerX;
    };
    // The reset marker is 5, at x = 50.
    const Case cases[] = {
        {"35 ahead", 85.0f, 40.0f},
        {"behind", 45.0f, 50.0f},
        {"ahead beyond 40", 95.0f, 50.0f},
        {"ahead of two markers", 55.0f, 10.0f}, // within 40 of 5, 4, 3 and 2
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resetWorld();
        resetRace();
        controllers.clear();
        enCollisionServices::instance().installGeometryQuery(&ground);
        raceLine();
        landscape();
        gaVehicleResetManager& resetsManager = startResets({1, 2});
        // The car stands exactly on the marker, where another car would be a candidate for
        // crowding it.
        output(0).values.position = {50.0f, 0.5f, 0.0f}; // itself counts for nothing
        output(1).values.position = {c.otherX, 0.5f, 0.0f};
        EXPECT_EQ(resetsManager.chooseMarker(0, 5, *enMarkerManager::instance().getList(enName("RaceLine"))),
                  static_cast<int>(c.markerX / 10.0f));
        broker.setInt(key("Race/Car%d/LastMarker", 0), 5);
        // The same choice once more through the whole reset, to show that resetCar places the car
        // on the marker chooseMarker gives.
        resetsManager.resetCar(0);
        expectRow(controller(0).resetPose, 3, {c.markerX, 1.0f, 0.0f});
    }
}

TEST_F(gaVehicleResetManagerTest, AComputerCarStuckForAWindowOfSlowTicksIsResetOneReversingIsNot)
{
    struct Case
    {
        const char* edge;
        float step; // progress per tick
        int resetTick;
    };
    // Ticks 1 to 300 fill the window. Tick 301 finds the car stuck and starts the countdown at 45,
    // so the reset falls on tick 300 + 45 = 345.
    const Case cases[] = {
        {"standing", 0.0f, 300 + 45},
        {"reversing", -0.0001f, 0},
        {"crawling forward", 0.00001f, 300 + 45}, // kept: only falling progress spares it
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resetWorld();
        resetRace();
        controllers.clear();
        enCollisionServices::instance().installGeometryQuery(&ground);
        raceLine();
        landscape();
        gaVehicleResetManager& resetsManager = startResets({2});
        broker.setInt(key("Race/Car%d/LastMarker", 0), 2);
        // 1 m/s is below kSlowSpeed, so each tick counts as slow. The motion is across the line,
        // and progress is set separately below.
        output(0).values.velocity = {0.0f, 0.0f, 1.0f};
        float progress = 0.5f;
        int resetTick = 0;
        // 700 ticks hold two full windows, so the reversing car has to be spared twice. Its
        // progress falls by 0.03 in each.
        for (int tick = 1; tick <= 700 && resetTick == 0; ++tick)
        {
            broker.setFloat(key("Race/Car%d/Progress", 0), progress);
            progress += c.step;
            manager.tick();
            if (resets(0) > 0)
                resetTick = tick;
            // The countdown is lowered on the tick it starts, so 44 is left of 45.
            if (tick == 301 && c.resetTick != 0)
                EXPECT_EQ(resetsManager.countdown(0), 44);
        }
        EXPECT_EQ(resetTick, c.resetTick);
    }
}

TEST_F(gaVehicleResetManagerTest, AFastComputerCarCollectsNoProgressSamples)
{
    raceLine();
    landscape();
    gaVehicleResetManager& resetsManager = startResets({2});
    // Exactly kSlowSpeed, which no longer counts as slow. The 400 ticks are more than the 345 a
    // stuck car needs.
    output(0).values.velocity = {0.0f, 0.0f, 5.0f};
    for (int tick = 0; tick < 400; ++tick)
        manager.tick();
    EXPECT_EQ(resetsManager.progressSamples(0), 0);
    EXPECT_EQ(resets(0), 0);
}

TEST_F(gaVehicleResetManagerTest, DeepWaterAndAHeldBodyResetByPlayerType)
{
    struct Case
    {
        const char* edge;
        int playerType;
        float depth;
        bool held;
        int resetTick;
    };
    // A countdown of N that starts on tick s resets on tick s + N - 1. At depth 11, tick 1 starts
    // the water test and tick 2 ends it, giving 2 + 60 - 1 = 61 for a human. At 1.6 the test takes
    // 25 ticks, giving 25 + 60 - 1 = 84. A depth of 1.4 is above kWaterStop but not above
    // kWaterStart, so no test begins.
    const Case cases[] = {
        {"computer deeper than 10", 2, 11.0f, false, 1 + 75},
        {"human deeper than 10", 1, 11.0f, false, 1 + 60},
        {"human 25 ticks over 1.3", 1, 1.6f, false, 24 + 60},
        {"computer 25 ticks over 1.3", 2, 1.6f, false, 24 + 75},
        {"shallow", 1, 1.4f, false, 0},
        {"human held", 1, 0.0f, true, 1},
        {"computer held", 2, 0.0f, true, 1},
        {"other player type held", 3, 20.0f, true, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resetWorld();
        resetRace();
        controllers.clear();
        enCollisionServices::instance().installGeometryQuery(&ground);
        raceLine();
        landscape();
        startResets({c.playerType});
        broker.setInt(key("Race/Car%d/LastMarker", 0), 2);
        // Twice kSlowSpeed, which keeps the no-progress reason out of the computer cars' results.
        output(0).values.velocity = {0.0f, 0.0f, 10.0f};
        output(0).values.clamped = c.held;
        waterDepth(0, c.depth);
        // The longest wait expected is 24 + 75 = 99 ticks, so 200 leaves ample time before a case
        // counts as never reset.
        EXPECT_EQ(ticksToReset(0, 200), c.resetTick);
    }
}

TEST_F(gaVehicleResetManagerTest, TheWaterCountdownStopsWhenTheCarComesOutAndNeedsAnOutputRecord)
{
    raceLine();
    landscape();
    gaVehicleResetManager& resetsManager = startResets({1, 1});
    waterDepth(0, 1.6f);
    EXPECT_FALSE(resetsManager.checkWater(0));
    EXPECT_EQ(resetsManager.waterCountdown(0), 24);
    // Below kWaterStop the count drops to zero instead of pausing, so a car that goes back in has
    // to serve the full 25 ticks again.
    waterDepth(0, 1.2f);
    EXPECT_FALSE(resetsManager.checkWater(0));
    EXPECT_EQ(resetsManager.waterCountdown(0), 0);
    // A missing output record must read as not in deep water.
    broker.clearEntry(key("Car%d", 1));
    EXPECT_FALSE(resetsManager.checkWater(1));
}

TEST_F(gaVehicleResetManagerTest, ACarThatFinishesOrLeavesRacingDuringTheCountdownIsNotReset)
{
    struct Case
    {
        const char* edge;
        const char* key;
        int value;
    };
    const Case cases[] = {{"finished", "Race/Car%d/Finished", 1}, {"race state held", "Race/Car%d/RaceState", 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resetWorld();
        resetRace();
        controllers.clear();
        enCollisionServices::instance().installGeometryQuery(&ground);
        raceLine();
        landscape();
        gaVehicleResetManager& resetsManager = startResets({1});
        controller(0).reset = true;
        for (int tick = 0; tick < 50; ++tick)
            manager.tick();
        // 105 less 50 ticks: the countdown is well under way when the car stops qualifying.
        EXPECT_EQ(resetsManager.countdown(0), 55);
        // Finished is a bool entry and RaceState an integer one, so the key's text decides which
        // setter is used.
        if (std::string(c.key).find("Finished") != std::string::npos)
            broker.setBool(key(c.key, 0), true);
        else
            broker.setInt(key(c.key, 0), c.value);
        controller(0).reset = true; // pressed again: ignored
        manager.tick();
        EXPECT_EQ(resetsManager.countdown(0), 0);
        EXPECT_FALSE(controller(0).reset);
        EXPECT_FALSE(resetting(0));
        // More than a full button countdown, so one that had survived or begun anew would have
        // ended in a reset by now.
        for (int tick = 0; tick < 200; ++tick)
            manager.tick();
        EXPECT_EQ(resets(0), 0);
    }
}

TEST_F(gaVehicleResetManagerTest, WithoutRaceLineLandscapeOrControllerNothingIsPlaced)
{
    struct Case
    {
        const char* edge;
        bool line;
        bool ground;
        bool controllers;
    };
    // Each case takes away one of the three things a placement needs and keeps the other two.
    const Case cases[] = {
        {"no race line", false, true, true},
        {"no landscape", true, false, true},
        {"no controller", true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        resetWorld();
        resetRace();
        controllers.clear();
        enCollisionServices::instance().installGeometryQuery(&ground);
        if (c.line)
            raceLine();
        if (c.ground)
            landscape();
        gaVehicleResetManager& resetsManager = startResets({1}, c.controllers);
        broker.setInt(key("Race/Car%d/LastMarker", 0), 4);
        // The countdown starts and runs out in each case; what is missing matters only at the
        // placement.
        broker.setInt(key("Race/Car%d/LimitState", 0), 2);
        for (int tick = 0; tick < 5; ++tick)
            manager.tick();
        EXPECT_EQ(resetsManager.countdown(0), 0) << "the countdown ran out";
        EXPECT_EQ(resets(0), 0);
        // In the last case the controller list is empty and controller(0) would index past its
        // end.
        if (c.controllers)
            EXPECT_FALSE(controller(0).reset);
    }
}
