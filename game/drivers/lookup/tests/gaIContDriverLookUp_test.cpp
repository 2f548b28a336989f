/*
 * Checks how the driver look-up turns a car index, a human car index, a data set name and a driver
 * number into keys, and how its reads and writes behave when the records behind those keys exist,
 * are missing or are replaced. A typical test fills the shared broker through the fixture's
 * helpers, selects a driver, then compares what the look-up returns or what reaches the
 * controller. Difficulty, car class and tyre choice take effect during selection, so tests set
 * them beforehand. Profile and output records are found later, so some tests add or swap them
 * after selecting.
 */
#include "game/drivers/lookup/gaIContDriverLookUp.h"

#include "framework/control/ControllerCarBrokerAccess.h"
#include "game/drivers/profile/gaIContDriverParams.h"
#include "game/drivers/tests/gaDriverTestWorld.h"
#include "game/race/data/gaRaceData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
using driverTest::DriverWorld;
using P = gaIContDriverParams;

// The newline is part of the match: one test compares the whole log with two copies of this text
// back to back, so the string must equal the logged one letter for letter.
constexpr const char* kMissingProfile = "Error : gaIContDriverLookUp - gaIContDriverParams Not Avaliable\n";
// Only searched for inside the log, so text around it may vary, but this part has to match
// exactly.
constexpr const char* kInvalidLevel = "*** ICont ERROR : Invalid Diffculty Level Selected";

// Fixture on top of the driver world that adds records under the key names the look-up builds from
// a car or driver number. A car or driver given no record here takes the fallback path.
class LookUpTest : public DriverWorld
{
protected:
    // The profile "Drivers/Driver" + number with one value changed.
    static P& giveProfile(int number, P::Value value = P::VelocityMax, float v = 50.0f)
    {
        // The key has to be spelled as the look-up spells it: number 3 gives "Drivers/Driver3",
        // the same name getProfileKey returns for driver 3.
        const enName key(("Drivers/Driver" + std::to_string(number)).c_str());
        auto params = std::make_unique<P>();
        params->set(value, v);
        // The reference is taken before the pointer is moved away. The broker owns the profile
        // from then on, so the reference is good only until that key is given a new profile or the
        // broker is cleared.
        P& kept = *params;
        enBroker::instance().setXmlData(key, std::move(params));
        return kept;
    }

    // A car description whose gearing gives the top speed.
    static void giveGearing(int car, float topSpeed)
    {
        // Writes the gearing formula backwards: the caller names a top speed and the rev limit is
        // solved from it. The ratio used is that of Gear1, the last of the two gears, so Gear0's
        // 3.0 must not affect the result.
        const std::string branch = "Vehicles/Car" + std::to_string(car);
        enBroker& broker = enBroker::instance();
        const float wheel = 0.3f;
        const float diff = 4.4f;
        const float gear = 0.8f;
        broker.setInt(enName((branch + "/Engine/Gears").c_str()), 2);
        broker.setFloat(enName((branch + "/Engine/Gear0").c_str()), 3.0f);
        broker.setFloat(enName((branch + "/Engine/Gear1").c_str()), gear);
        broker.setFloat(enName((branch + "/Engine/GearRatioDiff").c_str()), diff);
        broker.setFloat(enName((branch + "/Dimensions/WheelRadiusFront").c_str()), wheel);
        // Speed gained per engine revolution unit with these dimensions, about 0.00832. For a top
        // speed of 55 the rev limit becomes 55 / 0.00832, roughly 6612, and multiplying back gives
        // 55 within the tolerance the test allows.
        const float perRev = wheel * 0.37699112f / diff * 0.6213712f / gear * 0.41666666f;
        broker.setFloat(enName((branch + "/Engine/RevLimit").c_str()), topSpeed / perRev);
    }

    // The defaults are car 1, no human car (-1) and driver 3. Selection reads the broker and can
    // write tyres to the controller, so records that matter to it must be in place before this
    // call.
    gaIContDriverLookUp selected(int car = 1, int human = -1, int driver = 3)
    {
        gaIContDriverLookUp lookUp;
        lookUp.selectDriver(car, human, enName("StageFlow"), driver);
        return lookUp;
    }
};

TEST_F(LookUpTest, SelectionBindsTheCarsKeysAndLogsTheDriver)
{
    giveProfile(3);
    enLogCapture log;
    // Car and driver numbers differ on purpose: the entity name must follow the 2 and the profile
    // key the 3, so swapped arguments would show.
    const gaIContDriverLookUp lookUp = selected(2, -1, 3);

    EXPECT_EQ(lookUp.getEntityName(), enName("Car2"));
    EXPECT_EQ(lookUp.getProfileKey(), enName("Drivers/Driver3"));
    EXPECT_EQ(lookUp.getDataSetName(), enName("StageFlow"));
    EXPECT_NE(log.text().find("gaIContDriverLookUp :: Car2 Selected Driver 3\n"), std::string::npos);
    // No difficulty defined: level 3 (hard) keys and factor 1.4 - 0.7.
    EXPECT_EQ(lookUp.getDifficultyLevel(), 3);
    EXPECT_EQ(lookUp.getMinKey(), enName("ICont/Hard/Min"));
    EXPECT_EQ(lookUp.getMaxKey(), enName("ICont/Hard/Max"));
    EXPECT_FLOAT_EQ(lookUp.getSpeedFactor(), 0.7f);
}

TEST_F(LookUpTest, DifficultyLevelAndCarClassGiveKeysRangeAndSpeedFactor)
{
    // One row per level and class pair. The class sets a starting factor and the level takes
    // something off: class 1 starts at 1.3, as the invalid level test shows, and level 1 brings it
    // to 1.2.
    struct Case
    {
        const char* edge;
        int level;
        int carClass;
        const char* minKey;
        const char* maxKey;
        float factor;
    };
    const Case cases[] = {
        {"hardest level, class T3", 4, 2, "ICont/Extream/Min", "ICont/Extream/Max", 0.4f},
        {"easiest level, class T1", 0, 0, "ICont/VEasy/Min", "ICont/VEasy/Max", 1.4f},
        {"easy level, class T2", 1, 1, "ICont/Easy/Min", "ICont/Easy/Max", 1.2f},
        {"medium level, unknown class", 2, 5, "ICont/Medium/Min", "ICont/Medium/Max", 1.2f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        // Drops the keys of the previous row, whose level and range would otherwise still be
        // defined. It has to come before the profile and controller are given, because those are
        // stored in the broker too.
        enBroker::instance().clear();
        giveProfile(3);
        enController_Car& controller = giveController(1);
        // A value that is no level, so that even level 0 shows up as a write.
        controller.tyreType = -1;
        enBroker::instance().setInt(enName("Race/DifficultyLevel"), c.level);
        gaRaceData::instance().setCarClass(0, c.carClass);
        // The numbers are stored only under this row's own keys. Getting 1.5 and 4.0 back
        // therefore proves that the range is read through the chosen keys and not through those of
        // another level.
        enBroker::instance().setFloat(enName(c.minKey), 1.5f);
        enBroker::instance().setFloat(enName(c.maxKey), 4.0f);

        const gaIContDriverLookUp lookUp = selected();
        EXPECT_EQ(lookUp.getMinKey(), enName(c.minKey));
        EXPECT_EQ(lookUp.getMaxKey(), enName(c.maxKey));
        EXPECT_FLOAT_EQ(lookUp.getSpeedFactor(), c.factor);
        EXPECT_EQ(lookUp.getDifficultyMin(), 1.5f);
        EXPECT_EQ(lookUp.getDifficultyMax(), 4.0f);
        // The tyre type is the level.
        EXPECT_EQ(controller.tyreType, c.level);
        // Lets the next row start with a controller list of its own.
        controllers.clear();
    }
}

TEST_F(LookUpTest, AnInvalidLevelKeepsTheEasyKeysAndTheClassFactorAndSetsNoTyres)
{
    giveProfile(3);
    enController_Car& controller = giveController(1);
    controller.tyreType = 2;
    // Level 7 is outside 0 to 4. It is still reported unchanged by getDifficultyLevel, while the
    // keys stay at the easy ones and nothing is taken off the class factor of 1.3.
    enBroker::instance().setInt(enName("Race/DifficultyLevel"), 7);
    gaRaceData::instance().setCarClass(0, 1);
    enBroker::instance().setFloat(enName("ICont/Easy/Min"), 0.5f);

    enLogCapture log;
    const gaIContDriverLookUp lookUp = selected();
    EXPECT_EQ(lookUp.getDifficultyLevel(), 7);
    EXPECT_EQ(lookUp.getMinKey(), enName("ICont/Easy/Min"));
    EXPECT_EQ(lookUp.getMaxKey(), enName("ICont/Easy/Max"));
    EXPECT_EQ(lookUp.getDifficultyMin(), 0.5f);
    EXPECT_FLOAT_EQ(lookUp.getSpeedFactor(), 1.3f);
    EXPECT_NE(log.text().find(kInvalidLevel), std::string::npos);
    EXPECT_EQ(log.text().find("TyreType"), std::string::npos);
    // The 2 set above is neither the invalid level 7 nor the easy level 1, so finding it again
    // means that no tyre type was written.
    EXPECT_EQ(controller.tyreType, 2);
}

// The result is the smaller of the profile's limit and the gearing's speed: 40 against 55 gives
// 40, and 120 against 55 gives 55. With no car description the gearing yields no finite number,
// and the profile's limit has to win.
TEST_F(LookUpTest, TheProfileCapsTheGearingsTopSpeed)
{
    struct Case
    {
        const char* edge;
        float profileTop;
        float gearingTop; // 0: no description
        float top;
    };
    const Case cases[] = {
        {"profile below the gearing", 40.0f, 55.0f, 40.0f},
        {"no description", 40.0f, 0.0f, 40.0f},
        {"gearing below the profile", 120.0f, 55.0f, 55.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edge);
        enBroker::instance().clear();
        giveProfile(3, P::VelocityMax, c.profileTop);
        if (c.gearingTop > 0.0f)
            giveGearing(1, c.gearingTop);
        const float top = selected().topSpeed();
        // Checked separately because a missing description feeds a non-finite value into the
        // comparison, and which way that comparison is written decides whether it leaks out.
        EXPECT_TRUE(std::isfinite(top));
        EXPECT_NEAR(top, c.top, 1e-3f);
    }
    // What the gearing gives on its own without a description: no number.
    EXPECT_FALSE(std::isfinite(gaIContDriverLookUp::topSpeedFromGearing(6)));
}

TEST_F(LookUpTest, CatchupNeedsAHumanCar)
{
    enBroker& broker = enBroker::instance();
    giveProfile(3);
    // The setting alone is not enough: it is on for both look-ups below, and only the one given a
    // human car index reports catch-up.
    broker.setBool(enName("Race/Catchup"), true);
    broker.setFloat(enName("Race/TotalDistance"), 1000.0f);
    broker.setFloat(enName("ICont/Behind/MaxDist"), 10.0f); // behind by 100 m
    broker.setFloat(enName("Race/Car0/Progress"), 500.0f);
    // The gap is 500 - 350 = 150, beyond the 100 at which a car counts as behind (10 percent of
    // the total distance of 1000).
    broker.setFloat(enName("Race/Car1/Progress"), 350.0f);

    gaIContDriverLookUp alone = selected(1, -1);
    EXPECT_FALSE(alone.isCatchupOn());
    // Without a human car both checks must leave the flags and the difference untouched, although
    // the progress values would put this car behind.
    alone.checkBehind();
    alone.checkAhead();
    EXPECT_FALSE(alone.isBehind());
    EXPECT_FALSE(alone.isInFront());
    EXPECT_EQ(alone.getProgressDifference(), 0.0f);

    gaIContDriverLookUp chasing = selected(1, 0);
    EXPECT_TRUE(chasing.isCatchupOn());
    // Taken before the check, and shown to differ from 0.5, so that the 0.5 afterwards can only
    // come from checkBehind replacing the factor from selection.
    const float factorBefore = chasing.getSpeedFactor();
    EXPECT_NE(factorBefore, 0.5f);
    chasing.checkBehind();
    EXPECT_TRUE(chasing.isBehind());
    EXPECT_EQ(chasing.getSpeedFactor(), 0.5f);
}

TEST_F(LookUpTest, AMissingProfileLogsAndTheSharedDefaultsDrive)
{
    enLogCapture log;
    // Driver 8 has no profile. Selection logs that and still leaves a usable look-up, whose reads
    // fall back on the shared defaults.
    const gaIContDriverLookUp lookUp = selected(1, -1, 8);
    EXPECT_NE(log.text().find(kMissingProfile), std::string::npos);
    EXPECT_EQ(lookUp.topSpeed(), 50.0f); // the defaults' cap, no description
    EXPECT_EQ(lookUp.driverParams().get(P::LookAheadMax), 45.0f);

    giveProfile(8, P::LookAheadMax, 60.0f);
    log.clear();
    // The same look-up, not selected again, now sees the new profile: the key is resolved at each
    // read outside a step, so a profile that arrives late replaces the defaults and ends the
    // logging.
    EXPECT_EQ(lookUp.driverParams().get(P::LookAheadMax), 60.0f);
    EXPECT_EQ(log.text(), "");
}

TEST_F(LookUpTest, SizesComeFromTheCarsModelBox)
{
    giveProfile(3);
    makeCarEntity(1, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, {1.8f, 1.4f, 4.2f});
    const gaIContDriverLookUp boxed = selected(1);
    EXPECT_FLOAT_EQ(boxed.sizeX(), 1.8f);
    EXPECT_FLOAT_EQ(boxed.sizeY(), 1.4f);
    EXPECT_FLOAT_EQ(boxed.sizeZ(), 4.2f);

    // An entity the renderer knows no bounds for keeps the defaults.
    auto* bare = new enEntity;
    // The name is what ties the entity to selected(4). It exists but has no model box, which is a
    // different case from having no entity.
    bare->setName(enName("Car4"));
    const gaIContDriverLookUp unboxed = selected(4);
    EXPECT_EQ(unboxed.sizeX(), 3.0f);
    EXPECT_EQ(unboxed.sizeY(), 2.0f);
    EXPECT_EQ(unboxed.sizeZ(), 2.0f);
}

TEST_F(LookUpTest, ControlsGoToTheCarsControllerWithTheHandbrakeOff)
{
    giveProfile(3);
    enController_Car& controller = giveController(1);
    // Set beforehand so that the zero expected below shows writeControls releasing the handbrake
    // itself; the call takes no handbrake argument.
    controller.handbrake = 1.0f;
    gaIContDriverLookUp lookUp = selected(1);

    lookUp.writeControls(0.75f, 0.25f, -0.3f);
    EXPECT_EQ(controller.accelerator, 0.75f);
    EXPECT_EQ(controller.brake, 0.25f);
    EXPECT_EQ(controller.steering, -0.3f);
    EXPECT_EQ(controller.handbrake, 0.0f);
    // The steering is also remembered in the look-up, where lookAheadOrigin uses it to shift its
    // starting point.
    EXPECT_EQ(lookUp.lastSteering, -0.3f);

    lookUp.requestGears(true, false);
    EXPECT_TRUE(controller.gearDown);
    EXPECT_FALSE(controller.gearUp);
    // Both flags are written on each call, so asking for a higher gear also withdraws the earlier
    // request for a lower one. The first argument is down, the second up.
    lookUp.requestGears(false, true);
    EXPECT_FALSE(controller.gearDown);
    EXPECT_TRUE(controller.gearUp);
}

TEST_F(LookUpTest, AMissingControllerIsLoggedAndNothingIsWritten)
{
    giveProfile(3);
    gaIContDriverLookUp lookUp = selected(1);
    {
        enLogCapture log;
        // First of two ways to have no controller: nothing is stored under the car's key. The log
        // must hold exactly one message, and the steering is remembered all the same.
        lookUp.writeControls(1.0f, 0.0f, 0.2f);
        EXPECT_EQ(log.text(), "Failed to find ControllerCarBrokerAccess*");
        EXPECT_EQ(lookUp.lastSteering, 0.2f);
    }
    // Second way: the record is found but holds a null controller, which gives a different
    // message.
    enBroker::instance().setXmlData(enName("Controller/Car1"), std::make_unique<ControllerCarBrokerAccess>(nullptr));
    enLogCapture log;
    lookUp.writeControls(1.0f, 0.0f, 0.2f);
    EXPECT_EQ(log.text(), "Failed to find enController_Car*");
}

TEST_F(LookUpTest, CarValuesComeFromTheOutputRecord)
{
    giveProfile(3);
    gaIContDriverLookUp lookUp = selected(1);
    // No record: the shared zero record.
    EXPECT_EQ(lookUp.gearIndex(), -1);
    EXPECT_EQ(lookUp.speed(), 0.0f);
    EXPECT_EQ(lookUp.travelCosine(), 0.0f);

    gaVehicleOutputData& output = giveOutput(1, {1.0f, 2.0f, 3.0f}, {1.0f, 0.0f, 0.0f}, 10.0f, 3);
    // The velocity has length 10 and its part along the forward axis +x is 6, so the cosine of the
    // travel direction is 6 / 10 = 0.6. With the zero record above the result is 0, not a division
    // by zero.
    output.values.velocity = {6.0f, 0.0f, 8.0f};
    output.values.hadContact = true;
    output.values.hardestImpact.b = {0.0f, 0.0f, -1.0f};
    EXPECT_EQ(lookUp.gearIndex(), 2);
    EXPECT_EQ(lookUp.speed(), 10.0f);
    // The extra parentheses keep the commas inside the braces from being split into separate macro
    // arguments.
    EXPECT_EQ(lookUp.position(), (geF3v{1.0f, 2.0f, 3.0f}));
    EXPECT_EQ(lookUp.forward(), (geF3v{1.0f, 0.0f, 0.0f}));
    EXPECT_FLOAT_EQ(lookUp.travelCosine(), 0.6f);
    EXPECT_TRUE(lookUp.inContact());
    EXPECT_EQ(lookUp.contactNormal(), (geF3v{0.0f, 0.0f, -1.0f}));
}

// A step's reads keep the records found when it began, and forget them when
// it ends: records replaced after it are read, never the freed ones.
TEST_F(LookUpTest, StepReadsKeepTheRecordsOfTheStepAndForgetThemAfter)
{
    giveProfile(3, P::LookAheadMax, 30.0f);
    gaIContDriverLookUp lookUp = selected(1);
    giveOutput(1, {1.0f, 2.0f, 3.0f}, {0.0f, 0.0f, 1.0f}, 10.0f, 3);
    {
        // The guard needs a name: an unnamed temporary would be destroyed at the end of its own
        // statement, and the reads below would run outside the step.
        const gaIContDriverLookUp::StepReads reads(lookUp);
        EXPECT_EQ(lookUp.gearIndex(), 2);
        EXPECT_EQ(lookUp.driverParams().get(P::LookAheadMax), 30.0f);
        outputOf(1).values.gear = 4; // the same record, changed: read as it is
        EXPECT_EQ(lookUp.gearIndex(), 3);
    }
    // Replaces both records after the guard's scope has closed. A look-up still holding the old
    // pointers would read freed memory here.
    giveOutput(1, {5.0f, 6.0f, 7.0f}, {0.0f, 0.0f, 1.0f}, 0.0f, 1);
    giveProfile(3, P::LookAheadMax, 40.0f);
    EXPECT_EQ(lookUp.position(), (geF3v{5.0f, 6.0f, 7.0f}));
    EXPECT_EQ(lookUp.gearIndex(), 0);
    EXPECT_EQ(lookUp.driverParams().get(P::LookAheadMax), 40.0f);
    {
        // A second step must pick up the replaced records, not those kept by the first one.
        const gaIContDriverLookUp::StepReads reads(lookUp);
        EXPECT_EQ(lookUp.position(), (geF3v{5.0f, 6.0f, 7.0f}));
        EXPECT_EQ(lookUp.driverParams().get(P::LookAheadMax), 40.0f);
    }
}

// Without a profile a step finds none to keep: every read still logs.
TEST_F(LookUpTest, StepReadsWithoutAProfileLogEveryRead)
{
    const gaIContDriverLookUp lookUp = selected(1, -1, 8);
    enLogCapture log;
    const gaIContDriverLookUp::StepReads reads(lookUp);
    // Beginning the step looks for the profile silently; only a read through driverParams reports
    // that it is missing.
    EXPECT_EQ(log.text(), "");
    EXPECT_EQ(lookUp.driverParams().get(P::LookAheadMax), 45.0f);
    EXPECT_EQ(lookUp.driverParams().get(P::LookAheadMax), 45.0f);
    EXPECT_EQ(log.text(), std::string(kMissingProfile) + kMissingProfile);
    EXPECT_EQ(lookUp.speed(), 0.0f) << "no output record: the shared zero one";
}

TEST_F(LookUpTest, AFinishedCarWaitsTenDriverStepsAndOtherStatesHoldIt)
{
    giveProfile(3);
    gaIContDriverLookUp lookUp = selected(1);
    // Calling before the finish must not use up any of the countdown: the ten waits below still
    // all return false.
    EXPECT_FALSE(lookUp.finishedAndWaited());
    enBroker::instance().setBool(enName("Race/Car1/Finished"), true);
    for (int step = 0; step < gaIContDriverLookUp::kFinishCountdown; ++step)
        EXPECT_FALSE(lookUp.finishedAndWaited()) << "step " << step;
    // The calls themselves are the clock, so the method is meant for one call per driver step.
    // Once the wait is over it stays true.
    EXPECT_TRUE(lookUp.finishedAndWaited());
    EXPECT_TRUE(lookUp.finishedAndWaited());

    // Only states 0 and 1 let the car drive. Any other tested value holds it, including the
    // out-of-range -1.
    const std::pair<int, bool> states[] = {{0, false}, {1, false}, {2, true}, {3, true}, {-1, true}};
    for (const auto& [state, held] : states)
    {
        enBroker::instance().setInt(enName("Race/Car1/RaceState"), state);
        EXPECT_EQ(lookUp.isHeld(), held) << "state " << state;
    }
}

TEST_F(LookUpTest, TheLookAheadOriginMovesWithTheSteeringAtSpeed)
{
    // The broker owns this profile and the look-up reads it on each call, so changing it through
    // the reference further down takes effect without selecting again.
    P& profile = giveProfile(3, P::SteerOffsetMax, 2.0f);
    profile.set(P::SteerOffsetMovement, 0.1f);
    giveOutput(1, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}, 20.0f);
    gaIContDriverLookUp lookUp = selected(1);

    // Ahead of the centre by 0.98 of half the length (sizeX 3 by default).
    lookUp.lastSteering = 0.1f;
    geF3v origin = lookUp.lookAheadOrigin();
    EXPECT_FLOAT_EQ(lookUp.lateralOffset, 0.2f);
    EXPECT_FLOAT_EQ(origin.z, 1.47f);
    EXPECT_FLOAT_EQ(origin.x, -0.2f); // the side axis of +z is -x

    // Each call moves the offset by 0.2 towards the side of the steering, so two calls are needed:
    // 0.2 to 0, then to -0.2.
    lookUp.lastSteering = -0.1f;
    lookUp.lookAheadOrigin();
    lookUp.lookAheadOrigin();
    EXPECT_FLOAT_EQ(lookUp.lateralOffset, -0.2f);

    profile.setInvertOffset(true);
    // The same steering now moves the offset the other way. Thirty steps of 0.2 from -0.2 would
    // reach 5.8, so only the clamp can give 2.0.
    for (int i = 0; i < 30; ++i)
        lookUp.lookAheadOrigin();
    EXPECT_FLOAT_EQ(lookUp.lateralOffset, 2.0f); // clamped to the largest offset

    // Steering hard: the offset decays.
    lookUp.lastSteering = 0.5f;
    // One call at this steering takes the offset from 2.0 to 1.98, a loss of one percent, instead
    // of pushing it further.
    lookUp.lookAheadOrigin();
    EXPECT_FLOAT_EQ(lookUp.lateralOffset, 1.98f);
}

TEST_F(LookUpTest, FlowSamplesComeFromTheLoaderAndAreZeroWithoutOne)
{
    giveProfile(3);
    flow.pointAlong({1.0f, 0.0f, 0.0f});
    gaIContDriverLookUp lookUp = selected(1);
    const geF3v across = lookUp.flowDirectionAcross({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f});
    EXPECT_NEAR(across.x, 1.0f, 1e-2f);
    EXPECT_NEAR(across.z, 0.0f, 2e-2f);
    ASSERT_FALSE(flow.asked.empty());
    // The look-up must ask the loader for the data set name it was selected with.
    EXPECT_EQ(flow.asked.back(), enName("StageFlow"));

    // With the service gone both queries return the zero vector, so callers must be ready for a
    // direction that has no length.
    enServiceSlot<enFlowDataService>::instance().clear();
    EXPECT_EQ(lookUp.flowDirectionAt({0.0f, 0.0f, 0.0f}), geF3v::zero);
    EXPECT_EQ(lookUp.flowDirectionAcross({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 1.0f}), geF3v::zero);
}

TEST_F(LookUpTest, GroundHeightsAndBlockedSegmentsNeedTheLandscape)
{
    giveProfile(3);
    const gaIContDriverLookUp lookUp = selected(1);
    std::vector<geF3v> path = {{0.0f, 3.0f, 0.0f}, {0.0f, 12.0f, 5.0f}, {0.0f, -12.0f, 5.0f}};
    ground.hasWall = true;
    ground.wallZ = 5.0f;

    // A copy, because groundHeights overwrites the heights in place and the original points are
    // needed again below.
    std::vector<geF3v> untouched = path;
    lookUp.groundHeights(untouched);
    EXPECT_EQ(untouched[0], path[0]);
    // The wall at z = 5 lies on this segment, but without a landscape entity nothing is tested
    // against it and the way counts as free.
    EXPECT_FALSE(lookUp.segmentBlocked({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}));

    makeLandscape();
    lookUp.groundHeights(path);
    EXPECT_EQ(path[0].y, 0.0f);                           // ground within 10 below
    EXPECT_EQ(path[1].y, gaIContDriverLookUp::kNoGround); // more than 10 above it
    EXPECT_EQ(path[2].y, 0.0f);                           // within 15 below it
    EXPECT_TRUE(lookUp.segmentBlocked({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 10.0f}));
    // Ends at z = 4, short of the wall at 5, so the test covers the segment's length and not the
    // whole line beyond it.
    EXPECT_FALSE(lookUp.segmentBlocked({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 4.0f}));
}
} // namespace
