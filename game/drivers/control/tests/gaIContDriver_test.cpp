/*
 * Runs the computer drivers' control laws against a small world of one or two cars, a flow and a
 * ground. A test writes a car's motion into its output record, the look-up reads it from there,
 * and the result comes back as a law's return value or, through gaIContDriver::update, in the
 * car's controller. Place, heading and speed change between steps when a test sets them. Memories
 * carry over in the look-up and in the recovery's mode, so several tests copy the look-up or zero
 * nearMemory to start again from a known state.
 */
#include "game/drivers/control/gaIContDriver.h"

#include "game/drivers/control/gaIContPedals.h"
#include "game/drivers/control/gaIContRecovery.h"
#include "game/drivers/control/gaIContSpeed.h"
#include "game/drivers/control/gaIContSteering.h"
#include "game/drivers/flow/enFlowLoader.h"
#include "game/drivers/lookup/gaIContDriverLookUp.h"
#include "game/drivers/profile/gaIContDriverParams.h"
#include "game/drivers/tests/gaDriverTestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace
{
using driverTest::DriverWorld;
using P = gaIContDriverParams;

constexpr geF3v kAhead{0.0f, 0.0f, 1.0f};
constexpr geF3v kBehind{0.0f, 0.0f, -1.0f};
constexpr std::int32_t kFirstGear = 2;  // the output record's gear 2: gear index 1
constexpr std::int32_t kReverse = 0;    // gear index -1

// Car 1, computer-driven with the default profile (as driver 0), at the
// origin facing +z on flat ground, its flow pointing the same way.
class ControlTest : public DriverWorld
{
protected:
    // selectDriver comes last, once the profile, the car's controller and output record and the
    // landscape are in place. Ownership of the profile passes to the broker here.
    void SetUp() override
    {
        DriverWorld::SetUp();
        enBroker::instance().setXmlData(enName("Drivers/Driver0"), std::make_unique<P>());
        controller = &giveController(1);
        output = &giveOutput(1, {0.0f, 0.0f, 0.0f}, kAhead, 0.0f, kFirstGear);
        makeLandscape();
        enLogCapture quiet;
        lookUp.selectDriver(1, -1, enName("DefaultFlow"), 0);
    }

    // The broker holds the profile since SetUp moved it there, so a test that changes a setting
    // fetches the object back under the same name.
    P& profile()
    {
        return *static_cast<P*>(enBroker::instance().getXmlData(enName("Drivers/Driver0"), P::kClassName));
    }

    // The sign goes into forwardSpeed alone; the velocity gets the absolute speed along travel.
    // Reversing therefore needs both a negative speed and a travel of kBehind: -3 with kBehind
    // gives a velocity of (0, 0, -3). Position and heading are left as they were.
    void setMotion(float forwardSpeed, const geF3v& travel = kAhead, std::int32_t gear = kFirstGear)
    {
        output->values.forwardSpeed = forwardSpeed;
        output->values.velocity = normalised(travel) * std::fabs(forwardSpeed);
        output->values.gear = gear;
    }

    // Both point at objects the world handed out by reference: tests write the car's state through
    // output and read the driver's answer from controller.
    enController_Car* controller = nullptr;
    gaVehicleOutputData* output = nullptr;
    gaIContDriverLookUp lookUp;
    gaIContDriver driver;
};

// The count is cut to a whole number: 5 / 1.5 = 3.33 gives 3, which is also the least count. With
// 3 / 3 = 1 as the spacing of the records, no point is skipped.
TEST_F(ControlTest, AtRestTheLookAheadTakesThreeStepsOfHalfTheCarsLength)
{
    std::vector<geF3v> path;
    geF3v farDirection;
    geF3v nearDirection;
    driver.lookAhead(lookUp, path, farDirection, nearDirection);

    // sizeX 3: step 1.5; reach 5 (LookAhead Min): count 3, every point kept.
    ASSERT_EQ(path.size(), 3u);
    EXPECT_FLOAT_EQ(path[0].z, 1.47f);
    EXPECT_FLOAT_EQ(path[1].z - path[0].z, 1.5f);
    EXPECT_FLOAT_EQ(path[2].z - path[1].z, 1.5f);
    for (const geF3v& point : path)
        EXPECT_EQ(point.y, 0.0f); // the ground's height
    // The far direction sums the headings of the walk and the near one the flow's own directions;
    // with car and flow both along +z the two agree.
    EXPECT_NEAR(farDirection.z, 1.0f, 1e-6f);
    EXPECT_NEAR(nearDirection.z, 1.0f, 1e-6f);
}

// The spacing is the count divided by 3 in whole numbers, so the number of records does not grow
// with the speed: count 7 gives spacing 2 and four records, count 30 gives spacing 10 and three.
// The last record of count 7 lies 6 steps of 1.5 m past the first, so 9 m.
TEST_F(ControlTest, TheLookAheadRecordsEveryThirdOfItsPointsUpToSeventy)
{
    struct Case
    {
        const char* edge;
        float speed;
        std::size_t recorded;
        float lastAt; // m past the first point
    };
    const Case cases[] = {
        // reach 5 + 1.5 x 3.7 = 10.55 over steps of 1.5: count 7, kept at 0, 2, 4, 6.
        {"count 7", 3.7f, 4, 9.0f},
        // reach 45 (the most): count 30, kept at 0, 10, 20.
        {"count 30", 40.0f, 3, 30.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        setMotion(c.speed);
        std::vector<geF3v> path;
        geF3v farDirection;
        geF3v nearDirection;
        driver.lookAhead(lookUp, path, farDirection, nearDirection);
        ASSERT_EQ(path.size(), c.recorded);
        EXPECT_NEAR(path.back().z - path.front().z, c.lastAt, 1e-4f);
    }

    // A long reach over short steps stops at the capacity: 70 points, kept at 0, 23, 46, 69.
    profile().set(P::LookAheadMax, 100.0f);
    // With a sizeX of 1 the half-size step of 0.5 m is raised to the least step, 1 m. The reach is
    // 100 x 1.5 + 5 = 155, cut to the 100 set above, and the 100 steps that fit are cut to 70. The
    // last record, point 69, is then 69 m past the first.
    makeCarEntity(1, {0.0f, 0.0f, 0.0f}, kAhead, {1.0f, 1.0f, 4.0f});
    gaIContDriverLookUp narrow;
    {
        enLogCapture quiet;
        narrow.selectDriver(1, -1, enName("DefaultFlow"), 0);
    }
    setMotion(100.0f);
    std::vector<geF3v> path;
    geF3v farDirection;
    geF3v nearDirection;
    driver.lookAhead(narrow, path, farDirection, nearDirection);
    ASSERT_EQ(path.size(), 4u);
    EXPECT_NEAR(path.back().z - path.front().z, 69.0f, 1e-3f);
}

TEST_F(ControlTest, TheLookAheadOverAVaryingFlowIsThePointByPointWalkToTheBit)
{
    // The walk keeps a point's flow direction while the next point reads the
    // same two bytes. Over a grid whose bytes change every few cells, the
    // path and both sums must be those of a walk that asks every point's
    // direction afresh (the same steps: pull 0.6, the step and count of the
    // car's size and speed).
    const int cells = driverTest::OneWayFlow::kCells;
    // The bytes change every two cells of i and every three of j, and the cast wraps them past
    // 255: i = 4, j = 0 gives 250 + 6 = 256, stored as 0. The walk thus meets both repeated and
    // changed bytes.
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            flow.directions.store()->at(i, j) = static_cast<std::uint8_t>(250 + (i / 2) * 3 + (j / 3) * 5);
    constexpr float kPull = 0.6f;
    struct Case
    {
        const char* edge;
        float speed;
        geF3v travel;
    };
    const Case cases[] = {
        {"count 3, at rest", 0.0f, kAhead},
        {"count 7", 3.7f, normalised({0.3f, 0.0f, 1.0f})},
        {"count 30, crossing the rows", 40.0f, normalised({1.0f, 0.0f, 0.2f})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // The car is turned to face its travel, since the walk starts out along the car's forward
        // axis.
        output->values.transform = frame({0.0f, 0.0f, 0.0f}, c.travel);
        setMotion(c.speed, c.travel);
        gaIContDriverLookUp reference = lookUp; // the same lateral offset to start from
        std::vector<geF3v> path;
        geF3v farDirection;
        geF3v nearDirection;
        driver.lookAhead(lookUp, path, farDirection, nearDirection);

        // From here the test repeats the walk by its own arithmetic, on the copied look-up, so
        // that nothing it asks for disturbs the one the driver used.
        const float step = std::max(reference.sizeX() * 0.5f, 1.0f);
        const float reach = std::min(reference.speed() * 1.5f + reference.driverParams().get(P::LookAheadMin),
                                     reference.driverParams().get(P::LookAheadMax));
        const int count = std::clamp(static_cast<int>(reach / step), 3, gaIContDriver::kPointCapacity);
        // The near sum covers the first half of the points but at least three: count 7 gives 7 / 2
        // = 3, count 30 gives 15.
        const int half = std::max(count / 2, 3);
        const enFlowDirMap* grid = reference.directionGrid();
        // Asked for once, because each request moves the lateral offset; a second call would start
        // the walk from another point than the driver's.
        geF3v point = reference.lookAheadOrigin();
        geF3v heading = reference.forward();
        geF3v farSum;
        geF3v nearSum;
        std::vector<geF3v> walked;
        for (int i = 0, nextRecord = 0; i < count; ++i)
        {
            if (i == nextRecord)
            {
                walked.push_back(point);
                nextRecord += count / 3;
            }
            const geF3v d = reference.flowDirectionAcross(grid, point, heading);
            // The flow's pull fades along the walk: for count 3 it is 0.6, 0.4 and 0.2. The
            // results are compared exactly, so the order of the multiplications and the division
            // matters; regrouping them can change the last bits.
            heading = heading + d * kPull * static_cast<float>(count - i) / static_cast<float>(count);
            // The heading is added before it is brought back to unit length, so a point where the
            // flow agrees with the heading weighs more in the far direction. Normalising first
            // would change the sum.
            farSum += heading;
            // Nearer points count more: with half = 3 the weights are 1, 2/3 and 1/3.
            if (i < half)
                nearSum += d * static_cast<float>(half - i) / static_cast<float>(half);
            heading = normalised(heading);
            point = point + heading * step;
        }
        ASSERT_EQ(path.size(), walked.size());
        for (std::size_t k = 0; k < path.size(); ++k)
        {
            // Only x and z are compared, because the driver may replace a recorded point's height
            // by the ground's, which this walk does not do.
            EXPECT_EQ(path[k].x, walked[k].x) << k;
            EXPECT_EQ(path[k].z, walked[k].z) << k;
        }
        EXPECT_EQ(farDirection, normalised(farSum));
        EXPECT_EQ(nearDirection, normalised(nearSum));
        EXPECT_NE(nearDirection, normalised(kAhead)) << "the flow turned the walk";
    }
}

TEST_F(ControlTest, TwoCarsSteppedTogetherEndAsWhenSteppedOneAfterTheOther)
{
    // Car 2 beside car 1, over a flow whose bytes change every few cells and
    // ground that sets the recorded points' heights. One driver steps car 1
    // then car 2, another steps copies of both in one paired step: every
    // control, every memory and what each driver keeps must be the same.
    const int cells = driverTest::OneWayFlow::kCells;
    for (int i = 0; i < cells; ++i)
        for (int j = 0; j < cells; ++j)
            flow.directions.store()->at(i, j) = static_cast<std::uint8_t>(250 + (i / 2) * 3 + (j / 3) * 5);
    ground.groundY = 0.5f;
    enController_Car& secondController = giveController(2);
    const geF3v secondHeading = normalised({0.3f, 0.0f, 1.0f});
    gaVehicleOutputData& second = giveOutput(2, {3.0f, 0.0f, 0.0f}, secondHeading, 0.0f, kFirstGear);
    gaIContDriverLookUp secondLookUp;
    {
        enLogCapture quiet;
        secondLookUp.selectDriver(2, -1, enName("DefaultFlow"), 0);
    }
    struct Controls
    {
        float accelerator;
        float brake;
        float steering;
        bool down;
        bool up;
        // The defaulted comparison takes in each member and compares the floats exactly, so a
        // difference in the last bit fails the test.
        bool operator==(const Controls&) const = default;
    };
    // Reads a car's controls and clears them. Both drivers write to the same controllers, so
    // without the clearing a value left by the lone run could pass for one the paired run had
    // failed to write.
    const auto take = [](enController_Car& c) {
        const Controls out{c.accelerator, c.brake, c.steering, c.gearDown, c.gearUp};
        c.accelerator = c.brake = c.steering = 0.0f;
        c.gearDown = c.gearUp = false;
        return out;
    };
    // Compares the memories that one step hands to the next; a difference here might not show in
    // the controls until a later step.
    const auto expectSame = [](const gaIContDriverLookUp& a, const gaIContDriverLookUp& b) {
        EXPECT_EQ(a.lateralOffset, b.lateralOffset);
        EXPECT_EQ(a.lastSteering, b.lastSteering);
        EXPECT_EQ(a.nearMemory, b.nearMemory);
        EXPECT_EQ(a.direction1, b.direction1);
        EXPECT_EQ(a.direction2, b.direction2);
        EXPECT_EQ(a.stepCounter, b.stepCounter);
        EXPECT_EQ(a.recoveryPoint, b.recoveryPoint);
    };
    struct Case
    {
        const char* edge;
        float firstSpeed;
        float secondSpeed;
        bool firstStuck; // nose against a wall
        bool secondHeld;
    };
    const Case cases[] = {
        {"both driven, the first chain the longer", 40.0f, 3.7f, false, false},
        {"both driven, the second chain the longer", 3.7f, 40.0f, false, false},
        {"the first stuck", 0.0f, 12.0f, true, false},
        {"the second held: the first's path and steering kept", 12.0f, 3.7f, false, true},
        {"both fixed", 0.0f, 3.7f, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        setMotion(c.firstSpeed);
        // At speed 0 a contact normal of kBehind against the heading kAhead gives a dot product of
        // -1, below the -0.2 that counts as pushing, so the first car is stuck. Without contact
        // the normal is not used for this.
        output->values.hadContact = c.firstStuck;
        output->values.hardestImpact.b = kBehind;
        second.values.velocity = secondHeading * c.secondSpeed;
        // Written in each case, held or not, so that no case depends on the state an earlier one
        // left.
        enBroker::instance().setInt(enName("Race/Car2/RaceState"), c.secondHeld ? 2 : 0);
        gaIContDriver alone;
        gaIContDriver paired;
        // Both runs start from copies of the same two look-ups, which are not stepped themselves,
        // so each case begins with the same memories.
        gaIContDriverLookUp aloneFirst = lookUp;
        gaIContDriverLookUp aloneSecond = secondLookUp;
        gaIContDriverLookUp pairedFirst = lookUp;
        gaIContDriverLookUp pairedSecond = secondLookUp;
        // Several steps are needed because the smoothing and the counters feed on the step before;
        // a memory stored wrongly in step 0 can first show in step 1.
        for (int step = 0; step < 4; ++step)
        {
            SCOPED_TRACE(step);
            alone.update(aloneFirst);
            alone.update(aloneSecond);
            const Controls aloneControls[] = {take(*controller), take(secondController)};
            // The paired call must leave the driver as the two single calls do. What it keeps is
            // therefore compared with the lone driver after its second car, including the case
            // where that car is held and the first car's path has to remain.
            paired.update(pairedFirst, pairedSecond);
            EXPECT_EQ(take(*controller), aloneControls[0]);
            EXPECT_EQ(take(secondController), aloneControls[1]);
            expectSame(pairedFirst, aloneFirst);
            expectSame(pairedSecond, aloneSecond);
            EXPECT_EQ(paired.getPath(), alone.getPath());
            EXPECT_EQ(paired.getSteering(), alone.getSteering());
            EXPECT_EQ(paired.getAccelerator(), alone.getAccelerator());
            EXPECT_EQ(paired.getBrake(), alone.getBrake());
            EXPECT_EQ(paired.getRecovery().getMode(), alone.getRecovery().getMode());
        }
        // Two empty paths would compare equal, so this makes sure there was a path to compare.
        if (!c.firstStuck)
            EXPECT_FALSE(alone.getPath().empty());
    }
}

TEST_F(ControlTest, CarsOfTwoDataSetsOrOfNoNameAreSteppedOneAfterTheOther)
{
    // The loader keeps one grid, and only of a named data set: two cars
    // walked side by side here would read the first car's grid after the
    // second car's request freed it (the sanitized build finds that read).
    enFlowLoader loader;
    // Takes the place of the fixture's flow, so that requests for a grid go through a real loader
    // with its single kept grid.
    enServiceSlot<enFlowDataService>::instance().install(&loader);
    enController_Car& secondController = giveController(2);
    giveOutput(2, {3.0f, 0.0f, 0.0f}, kAhead, 12.0f, kFirstGear);
    setMotion(12.0f);
    struct Case
    {
        const char* edge;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"two data sets", "DefaultFlow", "OtherFlow"},
        {"no name", "Null", "Null"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        enLogCapture loads; // each request loads (and logs) a grid
        gaIContDriverLookUp first;
        gaIContDriverLookUp second;
        // Selected anew in each case, because the name of the data set is what the cases vary.
        first.selectDriver(1, -1, enName(c.first), 0);
        second.selectDriver(2, -1, enName(c.second), 0);
        gaIContDriverLookUp aloneFirst = first;
        gaIContDriverLookUp aloneSecond = second;
        gaIContDriver alone;
        alone.update(aloneFirst);
        alone.update(aloneSecond);
        // Saved before the paired run, which writes its steering into the same two controllers.
        const float aloneSteering[] = {controller->steering, secondController.steering};
        gaIContDriver paired;
        paired.update(first, second);
        EXPECT_EQ(controller->steering, aloneSteering[0]);
        EXPECT_EQ(secondController.steering, aloneSteering[1]);
        EXPECT_EQ(paired.getPath(), alone.getPath());
        EXPECT_FALSE(paired.getPath().empty());
    }
}

// The crest law returns before reading heights when a path has fewer than kCrestPoints (4) points,
// so a ground query for such a path would be wasted. A faster car can fall below that again: count
// 30 records three points, count 7 records four.
TEST_F(ControlTest, OnlyAPathLongEnoughToJudgeACrestAsksForGroundHeights)
{
    ground.groundY = 2.0f;
    struct Case
    {
        const char* edge;
        float speed;
        std::size_t recorded;
        int queries;
        float height; // of every recorded point
    };
    const Case cases[] = {
        // count 3: too few points for a crest, their own heights kept.
        {"at rest", 0.0f, 3, 0, 0.0f},
        // count 7: four points, each set to the ground's height.
        {"count 7", 3.7f, 4, 4, 2.0f},
        // count 30: three points again.
        {"count 30", 40.0f, 3, 0, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        setMotion(c.speed);
        // The world counts segment queries up, so the count starts again for each case.
        ground.segments = 0;
        std::vector<geF3v> path;
        geF3v farDirection;
        geF3v nearDirection;
        driver.lookAhead(lookUp, path, farDirection, nearDirection);
        ASSERT_EQ(path.size(), c.recorded);
        EXPECT_EQ(ground.segments, c.queries);
        for (const geF3v& point : path)
            EXPECT_EQ(point.y, c.height);
    }
}

TEST_F(ControlTest, SignedSteerMeasuresTheTurnAndAddsOneForADirectionBehind)
{
    const geF3v plusX{1.0f, 0.0f, 0.0f};
    EXPECT_EQ(gaIContSteering::signedSteer(lookUp, kAhead, kAhead), 0.0f);
    EXPECT_FLOAT_EQ(gaIContSteering::signedSteer(lookUp, kAhead, plusX), 1.0f);
    EXPECT_FLOAT_EQ(gaIContSteering::signedSteer(lookUp, kAhead, -plusX), -1.0f);
    // The forward axis counts on the ground plane only.
    EXPECT_FLOAT_EQ(gaIContSteering::signedSteer(lookUp, {0.0f, 5.0f, 1.0f}, plusX), 1.0f);
    const float half = gaIContSteering::signedSteer(lookUp, kAhead, normalised({1.0f, 0.0f, 1.0f}));
    // At 45 degrees the sine is 0.7071, and raised to the profile's exponent 1.1 it gives about
    // 0.683.
    EXPECT_FLOAT_EQ(half, std::pow(std::sqrt(0.5f), 1.1f));
    // Straight behind, the sine is 0 and the added 1 is what remains. The absolute value leaves
    // open to which side such a turn goes.
    EXPECT_GE(std::fabs(gaIContSteering::signedSteer(lookUp, kAhead, kBehind)), 1.0f);
    // The sine here is about 0.287, which becomes about 0.25 after the exponent, so the result is
    // near 1.25.
    EXPECT_GT(gaIContSteering::signedSteer(lookUp, kAhead, normalised({0.3f, 0.0f, -1.0f})), 1.0f);
}

TEST_F(ControlTest, ATargetStraightBehindSteersAtTheLimit)
{
    // A direction straight behind gives an error of 1, well past the limit, so the clamp decides
    // the result.
    const float s = gaIContSteering().steer(lookUp, kBehind);
    EXPECT_FLOAT_EQ(s, 0.43633232f);
    // The memory takes a fifth of the direction passed in, not of the blended target, so older
    // directions do not pile up in it.
    EXPECT_EQ(lookUp.nearMemory, kBehind * 0.2f);
}

TEST_F(ControlTest, ReverseTurnsTheSteeringOverWithinThirtySteps)
{
    // A gentle turn: the sine of about 0.243 gives a steer near 0.21, inside the limit of 0.436,
    // so the clamp does not hide the blend.
    const geF3v left = normalised({1.0f, 0.0f, 4.0f});
    const gaIContSteering steering;
    const float forwardSteer = steering.steer(lookUp, left);
    ASSERT_GT(forwardSteer, 0.0f);

    setMotion(-3.0f, kBehind, kReverse);
    float s = 0.0f;
    // The factor 1 - counter / 15 uses the counter as it was before the step raises it: 1 at
    // counter 0, 0 at 15 and -1 at 30. Reaching 30 takes thirty steps, so the full turn-over shows
    // on the thirty-first.
    for (int step = 0; step < 31; ++step)
    {
        // Without this the kept fifth of the last direction would add to the target, and the steps
        // would no longer differ in the counter alone.
        lookUp.nearMemory = geF3v::zero;
        s = steering.steer(lookUp, left);
    }
    EXPECT_EQ(lookUp.stepCounter, 30);
    EXPECT_FLOAT_EQ(s, -forwardSteer);

    // Back in a forward gear the counter runs down again.
    setMotion(3.0f);
    lookUp.nearMemory = geF3v::zero;
    // The counter still stands at 30 when the factor is taken, so the first forward step steers
    // with -1 and lowers it to 29 afterwards.
    EXPECT_FLOAT_EQ(steering.steer(lookUp, left), -forwardSteer);
    EXPECT_EQ(lookUp.stepCounter, 29);
}

TEST_F(ControlTest, AnAvoidancePushBendsTheSteeringAwayFromTheOtherCar)
{
    const gaIContSteering steering;
    lookUp.avoidance = {0.04f, 0.0f, 0.0f}; // inside the dead zone
    EXPECT_EQ(steering.steer(lookUp, kAhead), 0.0f);
    lookUp.nearMemory = geF3v::zero;
    // A push of 2 m weighs 2 x 0.25 x 0.94 = 0.47; being fully sideways it is weakened to 0.47 x
    // 0.94 x 0.5, about 0.22. The target then leans to +x and the steering is positive.
    lookUp.avoidance = {2.0f, 0.0f, 0.0f};
    EXPECT_GT(steering.steer(lookUp, kAhead), 0.0f);
    lookUp.nearMemory = geF3v::zero;
    lookUp.avoidance = {-2.0f, 0.0f, 0.0f};
    EXPECT_LT(steering.steer(lookUp, kAhead), 0.0f);
}

TEST_F(ControlTest, TheTargetSpeedFollowsTheTurnTheGroundAndTheOtherCars)
{
    const gaIContSpeed law;
    // targetSpeed shifts direction1 and direction2 on each call, so the checks below each use
    // their own copy; otherwise an earlier turn would be smoothed into the next result.
    const gaIContDriverLookUp fresh = lookUp;
    const std::vector<geF3v> flat = {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}};
    // Straight on: the top of the curve, the car's top speed (50, no gearing).
    gaIContDriverLookUp straight = fresh;
    EXPECT_FLOAT_EQ(law.targetSpeed(straight, kAhead, flat), 50.0f);
    EXPECT_EQ(straight.direction1, kAhead);

    // A turn past the angle limit: the low end.
    gaIContDriverLookUp turning = fresh;
    EXPECT_FLOAT_EQ(law.targetSpeed(turning, {1.0f, 0.0f, 0.0f}, flat), 5.4f);

    // A crest of 11.5 m of slope change: 5 + 50 x 8.5 / 17 = 30 percent off.
    const std::vector<geF3v> crest = {{0, 0, 0}, {0, 1.5f, 1}, {0, 0, 2}, {0, -10.0f, 3}};
    // The first pair of heights differs by 0 - 1.5 = -1.5 and the last pair by 0 - (-10) = 10,
    // which makes the 11.5 m; 30 percent off 50 leaves 35.
    gaIContDriverLookUp cresting = fresh;
    EXPECT_NEAR(law.targetSpeed(cresting, kAhead, crest), 35.0f, 1e-4f);
    // Three points are too few to judge.
    gaIContDriverLookUp shortPath = fresh;
    EXPECT_FLOAT_EQ(law.targetSpeed(shortPath, kAhead, {crest.begin(), crest.begin() + 3}), 50.0f);

    // Yielding takes its fraction off.
    gaIContDriverLookUp yielding = fresh;
    yielding.yieldFactor = 0.45f;
    EXPECT_NEAR(law.targetSpeed(yielding, kAhead, flat), 27.5f, 1e-4f);

    // A push along the travel speeds the car up, against it slows it down.
    setMotion(10.0f);
    // The avoidance scale of a car of sizeX 3 at a top speed of 50 is 0.94. A push of 1 m then
    // changes the speed by 50 x 0.6 x (1 - 0.047) = 28.59, to 78.59 or 21.41. The car has to be
    // moving: at rest the dot product with the velocity is 0, which counts as along the travel.
    const float k = 1.0f - 3.0f / 50.0f;
    gaIContDriverLookUp pushed = fresh;
    pushed.avoidance = {0.0f, 0.0f, 1.0f};
    EXPECT_NEAR(law.targetSpeed(pushed, kAhead, flat), 50.0f + 50.0f * 0.6f * (1.0f - 0.05f * k), 1e-3f);
    gaIContDriverLookUp held = fresh;
    held.avoidance = {0.0f, 0.0f, -1.0f};
    EXPECT_NEAR(law.targetSpeed(held, kAhead, flat), 50.0f - 50.0f * 0.6f * (1.0f - 0.05f * k), 1e-3f);

    // Never below the least speed: 2.4 in reverse.
    setMotion(-3.0f, kBehind, kReverse);
    gaIContDriverLookUp backing = fresh;
    // A factor of 1 takes the whole speed off, so the 2.4 comes from the gear's low speed alone.
    backing.yieldFactor = 1.0f;
    EXPECT_EQ(law.targetSpeed(backing, kAhead, flat), 2.4f);
}

TEST_F(ControlTest, ThrottleAndBrakeFollowTheTargetAndTheSlide)
{
    struct Case
    {
        const char* edge;
        float speed;
        geF3v travel;
        float target;
        float steering;
        float throttle;
        float brake;
    };
    // The car faces +z, so the z of a unit travel vector is its travel cosine. The three are about
    // 0.928, 0.196 and 0.330, one for each range the slide limits mark off.
    const geF3v slightSlide = normalised({0.4f, 0.0f, 1.0f}); // beyond the 0.05 margin
    const geF3v sideways = normalised({1.0f, 0.0f, 0.2f});    // below the accelerator limit 0.3
    const geF3v between = normalised({1.0f, 0.0f, 0.35f});    // between 0.3 and the brake limit 0.4
    // The profile's brake margin is 2.4, so braking for a target of 10 starts above 12.4; at speed
    // 20 the result is 0.38.
    const float overTheMargin = (20.0f - 12.4f) / 20.0f;
    // At speed 200 the excess is 192.2 / 200 = 0.961, which the cap brings to 0.9. The sliding
    // rows show that the throttle no longer follows the target: between the limits the car is at
    // 20 against a target of 10, yet gets about 0.67.
    const Case cases[] = {
        {"exactly at the target", 10.0f, kAhead, 10.0f, 0.0f, 0.0f, 0.0f},
        {"below the target", 10.0f, kAhead, 12.0f, 0.0f, 1.0f, 0.0f},
        {"sliding: throttle of the cosine", 10.0f, slightSlide, 12.0f, 0.0f, 1.0f - slightSlide.z, 0.0f},
        {"sideways past the accelerator limit: full throttle, no brake", 10.0f, sideways, 5.0f, 0.0f, 1.0f, 0.0f},
        {"over the target and its margin", 20.0f, kAhead, 10.0f, 0.0f, 0.0f, overTheMargin},
        {"braking less while steering", 20.0f, kAhead, 10.0f, 0.4f, 0.0f, overTheMargin * 0.6f},
        {"braking at most 0.9", 200.0f, kAhead, 5.4f, 0.0f, 0.0f, 0.9f},
        {"within the margin", 12.0f, kAhead, 10.0f, 0.0f, 0.0f, 0.0f},
        {"between the slide limits: brake of the cosine", 20.0f, between, 10.0f, 0.0f, 1.0f - between.z,
         overTheMargin * (1.0f - between.z)},
    };
    const gaIContPedals pedals;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        setMotion(c.speed, c.travel);
        EXPECT_NEAR(pedals.throttle(lookUp, c.target), c.throttle, 1e-5f);
        EXPECT_NEAR(pedals.brake(lookUp, c.target, c.steering), c.brake, 1e-5f);
    }
}

TEST_F(ControlTest, AStuckCarFacingAwayFromTheFlowReversesUntilTheFlowIsAhead)
{
    flow.pointAlong(kBehind);
    // Nose against a wall: in contact with a normal against the heading.
    output->values.hadContact = true;
    output->values.hardestImpact.b = kBehind;
    // Set to a value other than 0 so that the reset by the recovery can be seen below.
    lookUp.stepCounter = 12;

    driver.update(lookUp);
    EXPECT_EQ(driver.getRecovery().getMode(), gaIContRecovery::TurnToFlow);
    EXPECT_EQ(controller->accelerator, 0.0f);
    EXPECT_EQ(controller->brake, 1.0f);
    EXPECT_TRUE(controller->gearDown);
    EXPECT_FALSE(controller->gearUp);
    EXPECT_EQ(lookUp.stepCounter, 0);

    // In reverse, moving back off the wall: the law drives and counts.
    output->values.hadContact = false;
    setMotion(-3.0f, kBehind, kReverse);
    // The speed of 3 is above the stuck limit of 2 and the flow still points against the heading,
    // so the recovery neither starts again nor ends.
    for (int step = 1; step <= 5; ++step)
    {
        driver.update(lookUp);
        EXPECT_FALSE(controller->gearDown);
        EXPECT_FALSE(controller->gearUp);
        EXPECT_EQ(driver.getRecovery().getMode(), gaIContRecovery::TurnToFlow);
    }
    // No exact number is checked: in reverse the steering law raises the same counter as the
    // recovery does.
    EXPECT_GT(lookUp.stepCounter, 0);
    EXPECT_GT(controller->accelerator, 0.0f);

    // Turned round: the flow lies ahead, so the car is free.
    output->values.transform = frame({0.0f, 0.0f, 0.0f}, kBehind);
    // Heading and flow now both point along -z, so their dot product is 1, above the 0.6 that
    // frees the car. The step that asks for the higher gear only brakes.
    driver.update(lookUp);
    EXPECT_EQ(driver.getRecovery().getMode(), gaIContRecovery::None);
    EXPECT_TRUE(controller->gearUp);
    EXPECT_EQ(controller->brake, 1.0f);
    EXPECT_EQ(lookUp.stepCounter, 0);
}

TEST_F(ControlTest, AStuckCarGivesUpReversingAfterNinetySteps)
{
    flow.pointAlong(kBehind);
    output->values.hadContact = true;
    output->values.hardestImpact.b = kBehind;
    gaIContRecovery recovery;
    EXPECT_TRUE(recovery.update(lookUp));
    ASSERT_EQ(recovery.getMode(), gaIContRecovery::TurnToFlow);

    output->values.hadContact = false;
    setMotion(-3.0f, kAhead, kReverse); // not getting anywhere
    // The recovery is stepped by itself, so the counter rises by one a call. The flow stays
    // against the heading, which leaves the count as the one way out: the ninetieth call brings it
    // to 90 and the next one ends the recovery.
    for (int step = 0; step < gaIContRecovery::kMostSteps; ++step)
        EXPECT_FALSE(recovery.update(lookUp)) << "step " << step;
    EXPECT_EQ(lookUp.stepCounter, 90);
    EXPECT_TRUE(recovery.update(lookUp));
    EXPECT_EQ(recovery.getMode(), gaIContRecovery::None);
    EXPECT_TRUE(controller->gearUp);
}

TEST_F(ControlTest, AStuckCarWithTheFlowAheadBacksAwayBeyondItsLength)
{
    output->values.hadContact = true;
    output->values.hardestImpact.b = kBehind;
    gaIContRecovery recovery;
    EXPECT_TRUE(recovery.update(lookUp));
    EXPECT_EQ(recovery.getMode(), gaIContRecovery::BackAway);
    // The point to measure from is the look-ahead origin, 1.47 m ahead of the car's position, and
    // not the position itself.
    EXPECT_FLOAT_EQ(lookUp.recoveryPoint.z, 1.47f);

    output->values.hadContact = false;
    setMotion(-3.0f, kBehind, kReverse);
    // The origin moves with the car, so the distance from the recovery point is 2.9 m here and 3.1
    // m below, on either side of the car's sizeX of 3.
    output->values.position = {0.0f, 0.0f, -2.9f};
    EXPECT_FALSE(recovery.update(lookUp));
    output->values.position = {0.0f, 0.0f, -3.1f};
    EXPECT_TRUE(recovery.update(lookUp));
    EXPECT_EQ(recovery.getMode(), gaIContRecovery::None);
}

TEST_F(ControlTest, ABlockedPathAheadCountsAsStuckWithoutContact)
{
    ground.hasWall = true;
    // The probe runs from 1.47 to 3.47 along z, so a wall at 2.5 lies across it.
    ground.wallZ = 2.5f; // within 2 m of the origin at 1.47
    gaIContRecovery recovery;
    EXPECT_TRUE(recovery.update(lookUp));
    EXPECT_EQ(recovery.getMode(), gaIContRecovery::BackAway);

    // Already in reverse when stuck: the recovery leaves it to the law.
    setMotion(0.0f, kAhead, kReverse);
    // Still stuck, but a recovery starts from gear index 0 or higher and the release needs a car
    // that is not stuck, so neither is done and the request for a lower gear is withdrawn.
    EXPECT_FALSE(recovery.update(lookUp));
    EXPECT_FALSE(controller->gearDown);
}

TEST_F(ControlTest, AFinishedCarDrivesOnForTenDriverStepsThenBrakes)
{
    enBroker::instance().setBool(enName("Race/Car1/Finished"), true);
    for (int step = 0; step < 10; ++step)
    {
        // The car stands still, below its target speed, so the ordinary law gives full throttle
        // until the count runs out.
        driver.update(lookUp);
        EXPECT_EQ(controller->accelerator, 1.0f) << "step " << step;
        EXPECT_EQ(controller->brake, 0.0f);
    }
    driver.update(lookUp);
    EXPECT_EQ(controller->accelerator, 0.0f);
    EXPECT_EQ(controller->brake, 1.0f);
}

TEST_F(ControlTest, AHeldCarRevsAndKeepsTheSteeringLastComputed)
{
    flow.pointAlong(normalised({1.0f, 0.0f, 1.0f}));
    driver.update(lookUp);
    const float steering = driver.getSteering();
    // With a steering of 0 the comparison at the end could not tell a kept value from a cleared
    // one.
    ASSERT_NE(steering, 0.0f);

    enBroker::instance().setInt(enName("Race/Car1/RaceState"), 2);
    // Cleared so that the held step has to write the steering again for the last check to pass.
    controller->steering = 0.0f;
    driver.update(lookUp);
    // More than the throttle law can return, whose most is 1, so a held car does not get its
    // accelerator from that law.
    EXPECT_EQ(controller->accelerator, 8.0f);
    EXPECT_EQ(controller->brake, 0.0f);
    EXPECT_EQ(controller->steering, steering);
}

TEST_F(ControlTest, WithoutADirectionGridTheCarRunsStraight)
{
    enServiceSlot<enFlowDataService>::instance().clear();
    setMotion(8.0f);
    // Repeated so that the direction memories of one step reach the next, where they must not
    // bring in any steering either.
    for (int step = 0; step < 3; ++step)
    {
        driver.update(lookUp);
        EXPECT_EQ(controller->steering, 0.0f);
        EXPECT_EQ(controller->accelerator, 1.0f);
        EXPECT_EQ(controller->brake, 0.0f);
    }
}
} // namespace
