// The race camera manager: whose car a view shows, the camera it puts on
// that car as players press Next, its automatic and replay cycles, the
// finish orbit, and the camera kept above water.

#include "game/race/cameras/gaCameraManagerAI.h"

#include "behaviours/cameras/aiFixedCamera.h"
#include "behaviours/cameras/aiFollowCamera.h"
#include "behaviours/cameras/aiMarkerListCamera.h"
#include "behaviours/cameras/aiRotateCamera.h"
#include "core/broker/enBroker.h"
#include "core/graphics/enCameraManager.h"
#include "core/sim/enTickCounterList.h"
#include "core/tests/enLogCapture.h"
#include "core/xml/enXmlElement.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/cameras/gaCameraManagerParams.h"
#include "game/race/data/gaRaceData.h"
#include "physics/tests/gaPhysicsTest.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace
{
using Shot = std::pair<std::int32_t, std::int32_t>; // mode, camera number

// No entities, an empty broker and one view, at the start and the end.
class gaCameraManagerAITest : public gaPhysicsTest
{
protected:
    // Runs on both sides of a test: the entities, the broker and the cameras belong to singletons
    // that outlive the fixture, so whatever one test leaves would reach the next.
    void SetUp() override { resetWorld(); }
    void TearDown() override { resetWorld(); }
    static void resetWorld()
    {
        // The qualified name picks the base class's version, which this one hides; a plain call
        // would call this function again without end.
        gaPhysicsTest::resetWorld();
        enCameraManager::instance().reset();
    }

    // Cars 0 to n-1 of the player types, each with an output record.
    void makeCars(const std::vector<std::int32_t>& playerTypes)
    {
        // The list fixes both the number of cars and their types: {1, 3, 1} makes Car0 to Car2,
        // where the 1s are human players. The race data and the entities have to agree, because a
        // manager picks a car by number and then needs the entity of that name.
        race.setNumCars(static_cast<std::int32_t>(playerTypes.size()));
        for (std::size_t i = 0; i < playerTypes.size(); ++i)
        {
            const std::string name = "Car" + std::to_string(i);
            race.setCarPlayerType(static_cast<std::int32_t>(i), playerTypes[i]);
            // No pointer is kept here; car() finds the entity again by its name through the entity
            // manager.
            auto* car = new enEntity;
            car->setName(enName(name.c_str()));
            car->get3d().transform.setPosition({10.0f * static_cast<float>(i), 0.0f, 0.0f});
            // Stored under the car's own name, the key outputOf() reads it back by.
            broker.setXmlData(enName(name.c_str()), std::make_unique<gaVehicleOutputData>());
        }
    }
    // Three follow cameras whose Dist Front is 10 + the number, two fixed
    // whose type is 3 + the number.
    void makeSetup(const char* key = "Camera/Setup")
    {
        // The values differ from record to record, so a test can tell from a camera which record
        // it was built from: Dist Front 12 means follow camera 2, type 4 means fixed camera 1.
        auto setup = std::make_unique<gaCameraManagerParams>();
        for (int i = 0; i < 3; ++i)
        {
            setup->follow.emplace_back();
            setup->follow.back().distFront = 10.0f + static_cast<float>(i);
        }
        for (int i = 0; i < 2; ++i)
        {
            setup->fixed.emplace_back();
            setup->fixed.back().type = 3 + i;
        }
        // The key depends on the number of views in use: a single view reads Camera/Setup, two
        // views read Camera/SplitSetup, so a split test has to pass that name.
        broker.setXmlData(enName(key), std::move(setup));
    }
    gaCameraManagerAI& startManager(std::int32_t camera)
    {
        // Each call makes a new entity and points holder at it, so checks on holder after a second
        // start concern the newer manager only.
        holder = new enEntity;
        holder->setName(enName(("CameraManager" + std::to_string(camera)).c_str()));
        auto manager = std::make_unique<gaCameraManagerAI>();
        // Has to be set before setAI, which starts the manager at once; by the time setAI returns,
        // the view has been judged and the car chosen.
        manager->cameraId = camera;
        holder->setAI(0, std::move(manager));
        return *dynamic_cast<gaCameraManagerAI*>(holder->getAI(0));
    }
    void press(const char* key, gaCameraManagerAI& manager)
    {
        // A press is a broker flag that the manager reads in its update and clears itself. The
        // check after the update makes sure that one press cannot count again in the next one.
        broker.setBool(enName(key), true);
        manager.update(*holder);
        EXPECT_FALSE(broker.getBool(enName(key))) << "a press is taken once";
    }
    static enEntity* car(int i) { return enEntityManager::instance().findEntity(enName(("Car" + std::to_string(i)).c_str())); }
    // The chosen camera is a behaviour on the car's entity, not on the manager's. Null means that
    // no camera sits on this car, which is how tests see that a view left it or did not choose it.
    static enAI* cameraOn(int i) { return car(i)->getAI(gaCameraManagerAI::kCameraSlot); }
    // This is the live record in the broker, so what a test writes here is what the manager finds
    // in its next update.
    gaVehicleOutputData& outputOf(int i)
    {
        return *dynamic_cast<gaVehicleOutputData*>(broker.getXmlData(enName(("Car" + std::to_string(i)).c_str())));
    }

    enBroker& broker = enBroker::instance();
    gaRaceData& race = gaRaceData::instance();
    enEntity* holder = nullptr;
};

// After the reset one view is in use, so 0 is the only valid camera id. Both 1, just past the end,
// and -1 make the manager kill its own entity during the start.
TEST_F(gaCameraManagerAITest, AManagerWithoutAViewRemovesItself)
{
    makeCars({1, 1});
    makeSetup();
    startManager(1);
    EXPECT_TRUE(holder->isKilled()) << "one view";
    startManager(-1);
    EXPECT_TRUE(holder->isKilled());
    startManager(0);
    EXPECT_FALSE(holder->isKilled());
    EXPECT_EQ(holder->getTickPriority(), 0);
}

TEST_F(gaCameraManagerAITest, AViewFollowsItsHumanPlayersCarOrItsOwnComputerCar)
{
    // The number of views must be known before the manager starts, since the start checks the
    // camera id against it.
    enCameraManager::instance().setCamerasInUse(2);
    makeCars({1, 3, 1});
    makeSetup("Camera/SplitSetup");
    gaCameraManagerAI& second = startManager(1);
    EXPECT_EQ(second.getParamsKey(), enName("Camera/SplitSetup"));
    // Views are matched to human cars in order: the humans are cars 0 and 2, so view 1 gets car 2
    // and passes over car 1, whose type is 3.
    EXPECT_EQ(second.targetCar, 2);
    EXPECT_FALSE(second.isAutomatic());
    ASSERT_NE(dynamic_cast<aiFollowCamera*>(cameraOn(2)), nullptr);
    // The camera carries the number of the view, 1, and not that of the car, 2.
    EXPECT_EQ(static_cast<aiCamera*>(cameraOn(2))->cameraIndex, 1);
    EXPECT_EQ(cameraOn(1), nullptr);

    resetWorld();
    enCameraManager::instance().setCamerasInUse(2);
    // One human for two views: view 1 finds no second human, so it takes the car with its own
    // number and runs automatically.
    makeCars({1, 2});
    gaCameraManagerAI& computer = startManager(1);
    EXPECT_EQ(computer.targetCar, 1);
    EXPECT_TRUE(computer.isAutomatic());
}

TEST_F(gaCameraManagerAITest, NextPressesStepThroughTheFollowThenTheFixedCameras)
{
    makeCars({1});
    makeSetup();
    gaCameraManagerAI& manager = startManager(0);
    EXPECT_EQ(Shot(manager.getMode(), manager.getCameraNumber()), Shot(0, 0));
    // Mode 0 is the follow cameras and mode 1 the fixed ones. With three and two records the
    // numbers run 0 to 2, then 0 to 1, and the fifth press wraps to the first follow camera.
    const Shot expected[] = {{0, 1}, {0, 2}, {1, 0}, {1, 1}, {0, 0}, {0, 1}};
    for (const Shot& shot : expected)
    {
        press("Camera0/Next", manager);
        ASSERT_EQ(Shot(manager.getMode(), manager.getCameraNumber()), shot);
        if (shot.first == 0)
        {
            const auto* follow = dynamic_cast<aiFollowCamera*>(cameraOn(0));
            ASSERT_NE(follow, nullptr);
            // Proves that the parameters were copied from the record with this number, not just
            // that the number was counted up.
            EXPECT_EQ(follow->distanceFront, 10.0f + static_cast<float>(shot.second));
            EXPECT_TRUE(follow->useModelExtents);
        }
        else
        {
            const auto* fixed = dynamic_cast<aiFixedCamera*>(cameraOn(0));
            ASSERT_NE(fixed, nullptr);
            EXPECT_EQ(fixed->cameraType, 3 + shot.second);
        }
        EXPECT_EQ(enCameraManager::instance().getCamera(0).fieldOfView, 90.0f);
        // Read after each press and still 1, so the count does not add up over the presses.
        EXPECT_EQ(enCameraManager::instance().getCamera(0).snapCount, 1) << "no blend across the cut";
    }
}

// Mode 0 leads to 1 and the next time to 2, mode 1 to 3 then 2, mode 2 to 3 then 0, and mode 3 to
// 0 then 1. Eight presses use each of these steps once and end in mode 0, so the ninth and tenth
// repeat the first two: mode 1, a fixed camera, and mode 3, the marker list.
TEST_F(gaCameraManagerAITest, AutomaticPressesAlternateBetweenTwoSuccessorsOfEachMode)
{
    makeCars({2});
    makeSetup();
    gaCameraManagerAI& manager = startManager(0);
    ASSERT_TRUE(manager.isAutomatic());
    std::vector<std::int32_t> modes;
    for (int i = 0; i < 8; ++i)
    {
        press("Camera0/Next", manager);
        modes.push_back(manager.getMode());
        // Only the mode moves in the automatic cycle; the camera number stays 0 throughout.
        EXPECT_EQ(manager.getCameraNumber(), 0);
    }
    EXPECT_EQ(modes, (std::vector<std::int32_t>{1, 3, 0, 2, 3, 1, 2, 0}));
    press("Camera0/Next", manager);
    EXPECT_NE(dynamic_cast<aiFixedCamera*>(cameraOn(0)), nullptr);
    press("Camera0/Next", manager);
    ASSERT_NE(dynamic_cast<aiMarkerListCamera*>(cameraOn(0)), nullptr);
    EXPECT_EQ(dynamic_cast<aiMarkerListCamera*>(cameraOn(0))->markerListName, enName("Cameras"));
    EXPECT_TRUE(manager.isZoomOn());
}

TEST_F(gaCameraManagerAITest, InAReplayEveryFourthPressClearsTheZoomsFlags)
{
    makeCars({1});
    makeSetup();
    // Set before the start, because the manager already opens in mode 3 when a replay is playing.
    broker.setBool(enName("Race/PlaybackReplay"), true);
    gaCameraManagerAI& manager = startManager(0);
    EXPECT_EQ(manager.getMode(), 3);
    EXPECT_FALSE(manager.isAutomatic());
    // getZoom() hands out a const reference, but the manager was not created const, so writing
    // through the cast is well defined. The reference also shows later changes, which the checks
    // below depend on.
    auto& zoom = const_cast<aiCameraZoom&>(manager.getZoom());
    zoom.zoomIn = true;
    zoom.zoomContinual = true;
    // The number counts 0, 1, 2, 3 and wraps on the fourth press while the mode stays 3. The flags
    // set above must survive the first three presses and fall at the wrap.
    for (int i = 1; i <= 3; ++i)
    {
        press("Camera0/Next", manager);
        EXPECT_EQ(manager.getCameraNumber(), i);
        EXPECT_TRUE(zoom.zoomIn);
    }
    press("Camera0/Next", manager);
    EXPECT_EQ(manager.getCameraNumber(), 0);
    EXPECT_EQ(manager.getMode(), 3);
    EXPECT_FALSE(zoom.zoomIn);
    EXPECT_FALSE(zoom.zoomContinual);
}

TEST_F(gaCameraManagerAITest, TheFinishOrbitStartsOnceWhenTheCarHasSlowed)
{
    makeCars({1});
    makeSetup();
    gaCameraManagerAI& manager = startManager(0);
    race.setCarFinished(0, true);
    gaVehicleOutputData& data = outputOf(0);
    struct Step
    {
        float forward;
        float sideways;
        bool orbit;
    };
    // The two speeds are judged apart, not as one length: 50 forward alone holds the orbit back,
    // while 44 and 39 together, a length of about 58.8, let it start. Each row breaks one limit,
    // which lies between 44 and 50 forward and between 39 and 40 sideways.
    const Step fast[] = {{50.0f, 0.0f, false}, {44.0f, 40.0f, false}};
    for (const Step& s : fast)
    {
        data.values.forwardSpeed = s.forward;
        data.values.lateralSpeed = s.sideways;
        broker.setBool(enName("Camera0/Next"), true); // a finished car takes no presses
        manager.update(*holder);
        EXPECT_EQ(manager.getMode(), 0);
        EXPECT_EQ(manager.getCameraNumber(), 0);
    }
    data.values.forwardSpeed = 44.0f;
    data.values.lateralSpeed = 39.0f;
    manager.update(*holder);
    EXPECT_EQ(Shot(manager.getMode(), manager.getCameraNumber()), Shot(2, 1));
    const auto* orbit = dynamic_cast<aiRotateCamera*>(cameraOn(0));
    ASSERT_NE(orbit, nullptr);
    EXPECT_EQ(orbit->distance, 9.0f);
    EXPECT_EQ(orbit->maxDistance, 300.0f);
    EXPECT_EQ(orbit->height, 10.0f);
    // Half a degree in radians: 0.5 * pi / 180.
    EXPECT_FLOAT_EQ(orbit->spinSpeed, 0.008726646f);
    EXPECT_EQ(orbit->blendInSteps, 180);
    // Those three would all move or change the view on their own, so they are off while the orbit
    // has the camera.
    EXPECT_FALSE(manager.isHeightKeeperOn());
    EXPECT_FALSE(manager.isZoomOn());
    EXPECT_FALSE(manager.isAcceleratorOn());

    manager.update(*holder);
    // The same object is still in the slot; starting the orbit again would have put a new camera
    // there.
    EXPECT_EQ(cameraOn(0), orbit) << "only once";
}

TEST_F(gaCameraManagerAITest, InWaterACameraBelowTheWaterSurfaceRisesAboveItAtOnceAndOnDryGroundItStays)
{
    makeCars({1});
    makeSetup();
    gaCameraManagerAI& manager = startManager(0);
    // Let the opening blend end, so only the height keeper moves the camera.
    for (int i = 0; i < 100; ++i)
    {
        enTickCounterList::instance().tick();
        manager.update(*holder);
    }
    ASSERT_FALSE(manager.getSmoother().isActive());
    gaVehicleOutputData& data = outputOf(0);
    for (gaWheelOutputValues& wheel : data.wheels)
        wheel.contactPoint.y = 1.0f; // H1
    enCamera& camera = enCameraManager::instance().getCamera(0);
    struct Case
    {
        const char* name;
        float depth;  // each wheel: H2
        float height; // the camera's
        float expected;
    };
    // The water surface is the contact height plus the depth, 1.0 + 0.5 = 1.5. The camera at 1.0
    // is lifted to 2.2, which is 0.7 above the surface, and the one at 3.0 is left alone. Without
    // depth nothing happens, even at 0.5, below the ground at 1.0.
    const Case cases[] = {
        {"dry, below the ground", 0.0f, 0.5f, 0.5f},
        {"wet, below the water", 0.5f, 1.0f, 2.2f},
        {"wet, high above", 0.5f, 3.0f, 3.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (gaWheelOutputValues& wheel : data.wheels)
            wheel.waterDepth = c.depth;
        // Row 3 of the matrix holds the position, with the height in column 1. It is set for each
        // case because the case before may have moved it; x is set too, to show that only the
        // height changes.
        camera.current.m[3][1] = c.height;
        camera.current.m[3][0] = 4.0f;
        manager.update(*holder);
        EXPECT_FLOAT_EQ(camera.current.m[3][1], c.expected);
        EXPECT_EQ(camera.current.m[3][0], 4.0f);
    }
}

TEST_F(gaCameraManagerAITest, WithoutTheParameterSetOneErrorAndAMissingFollowCameraLinePerChoice)
{
    makeCars({1});
    // The capture has to exist before the manager starts, since the first two lines are logged
    // during the start.
    enLogCapture log;
    gaCameraManagerAI& manager = startManager(0);
    const std::string missing = "Camera Manager : Error -- Follow Camera Not Available\n";
    EXPECT_EQ(log.text(), "Error : gaCameraManagerAI - gaCameraManagerParams Not Avaliable\n" + missing);
    // A press chooses a camera again, so the line about the follow camera comes a second time,
    // while the one about the parameter set is not repeated.
    press("Camera0/Next", manager);
    EXPECT_EQ(log.text(), "Error : gaCameraManagerAI - gaCameraManagerParams Not Avaliable\n" + missing + missing);
    EXPECT_NE(dynamic_cast<aiFollowCamera*>(cameraOn(0)), nullptr) << "with its own defaults";
}

TEST_F(gaCameraManagerAITest, TheViewsResetCounterChoosesTheCameraAgainNotTheTargets)
{
    enCameraManager::instance().setCamerasInUse(2);
    makeCars({1, 3, 1});
    makeSetup("Camera/SplitSetup");
    gaCameraManagerAI& manager = startManager(1);
    const enAI* first = cameraOn(2);
    // View 1 watches the counter with its own number, Car1, although its car is Car2. A new count
    // for Car2 therefore changes nothing, and one for Car1 builds a new camera.
    broker.setInt(enName("Race/Car2/ResetNo"), 1);
    manager.update(*holder);
    EXPECT_EQ(cameraOn(2), first);
    broker.setInt(enName("Race/Car1/ResetNo"), 1);
    manager.update(*holder);
    EXPECT_NE(cameraOn(2), first);
    const enAI* second = cameraOn(2);
    // The counter still reads 1, the value already acted on, so the camera stays; only a change of
    // the count has an effect.
    manager.update(*holder);
    EXPECT_EQ(cameraOn(2), second) << "once per new count";
}

TEST_F(gaCameraManagerAITest, LookingBackTurnsTheFollowCameraAndGivesTheFixedCameraTypeTwo)
{
    makeCars({1});
    makeSetup();
    gaCameraManagerAI& manager = startManager(0);
    // Unlike a press, this flag is held: the manager reads it in each update and does not clear
    // it, so the test has to lower it itself.
    broker.setBool(enName("Camera0/Rear"), true);
    manager.update(*holder);
    EXPECT_TRUE(dynamic_cast<aiFollowCamera*>(cameraOn(0))->rearView);
    broker.setBool(enName("Camera0/Rear"), false);
    manager.update(*holder);
    EXPECT_FALSE(dynamic_cast<aiFollowCamera*>(cameraOn(0))->rearView);

    // From follow camera 0 the presses pass follow 1, follow 2 and fixed 0, and end on fixed 1,
    // whose record has type 4.
    for (int i = 0; i < 4; ++i)
        press("Camera0/Next", manager); // fixed camera 1
    ASSERT_EQ(manager.getMode(), 1);
    broker.setBool(enName("Camera0/Rear"), true);
    manager.update(*holder);
    auto* fixed = dynamic_cast<aiFixedCamera*>(cameraOn(0));
    ASSERT_NE(fixed, nullptr);
    EXPECT_EQ(fixed->cameraType, 2);
    EXPECT_TRUE(fixed->presetPending);
    broker.setBool(enName("Camera0/Rear"), false);
    manager.update(*holder);
    // Read through the pointer taken while looking back: the camera object stays and only its type
    // changes, to 1 and not to the record's 4.
    EXPECT_EQ(fixed->cameraType, 1) << "the camera number";
}

TEST_F(gaCameraManagerAITest, WithoutItsCarAManagerWaitsAndTheOpeningBlendStartsBehindTheCar)
{
    makeSetup();
    // No car exists yet, so there is nothing to put a camera on. Unlike a bad view this does not
    // kill the manager, and its smoother keeps the default duration.
    gaCameraManagerAI& waiting = startManager(0);
    EXPECT_FALSE(holder->isKilled());
    waiting.update(*holder); // nothing to do
    EXPECT_EQ(waiting.getSmoother().duration, aiCameraSmoother::kDefaultDuration);

    makeCars({1});
    gaCameraManagerAI& manager = startManager(0);
    // With a car present the start itself sets up the blend of 90 steps; no update has run yet,
    // hence 0 steps done.
    EXPECT_EQ(manager.getSmoother().duration, 90.0f);
    EXPECT_EQ(manager.getSmoother().getStepsDone(), 0);
    EXPECT_TRUE(manager.getSmoother().isActive());
}

TEST_F(gaCameraManagerAITest, InAttractModeASwitchPressMovesToTheNextCar)
{
    makeCars({2, 2});
    makeSetup();
    // Set before the start, and both cars are computer cars, so view 0 opens on car 0.
    broker.setBool(enName("Race/AttractMode"), true);
    gaCameraManagerAI& manager = startManager(0);
    ASSERT_NE(cameraOn(0), nullptr);
    press("Camera0/Switch", manager);
    EXPECT_EQ(manager.targetCar, 1);
    // The camera has to leave the old car when the target changes, or two cars would each drive
    // the same view.
    EXPECT_EQ(cameraOn(0), nullptr);
    EXPECT_NE(cameraOn(1), nullptr);
    press("Camera0/Switch", manager);
    EXPECT_EQ(manager.targetCar, 0) << "wraps";
}

TEST_F(gaCameraManagerAITest, ParametersRoundTripInOrder)
{
    gaCameraManagerAI written;
    written.cameraId = 2;
    written.targetCar = 5;
    const std::unique_ptr<enXmlElement> element = written.writeParams();
    // A freshly made manager, so the values checked can only have come from the element. The
    // entity is passed as null because reading does not need one.
    gaCameraManagerAI read;
    read.readParams(nullptr, *element);
    EXPECT_EQ(read.cameraId, 2);
    EXPECT_EQ(read.targetCar, 5);
}
}
