// Replays: two cars recorded tick by tick and played back into their
// controller records and bodies, the finish replayed on its tick, the cars
// held once their samples run out, the frontend after the last sample, and
// a replay asked for with nothing recorded.

#include "core/files/enASyncFileQueue.h"
#include "core/tests/enLogCapture.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntity.h"
#include "framework/scene/enSceneManager.h"
#include "game/race/replay/gaReplayPlaybackAI.h"
#include "game/race/replay/gaReplayRecorderAI.h"
#include "game/race/replay/gaReplayStore.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/simulation/gaPhysicsManager.h"
#include "physics/simulation/gaRigidBody.h"
#include "physics/simulation/tests/gaPhysicsWorld.h"
#include "physics/vehicledata/gaVehicleDescription.h"
#include "physics/vehicledata/gaVehicleParamBroker.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
constexpr int kReplayTicks = 60;
constexpr int kReplayCars = 2;
// Must lie between 1 and 59: a finish on tick 0 would be stored as 0, the same as no finish.
constexpr int kReplayFinishTick = 20;
constexpr float kReplayFinishTime = 33.25f;

struct ReplayTickState
{
    float accelerator, steering, brake, handbrake;
    bool reset, fire, gearDown, gearUp, gearUpHeld;
    geF3v position;
    geF4q orientation;
};

// What car n does on tick t: every value differs from tick to tick.
ReplayTickState replayStateAt(int car, int tick)
{
    // Drives both the steering and the position, offset by the car number so that the two cars
    // never share a position on the same tick.
    const float a = 0.1f * static_cast<float>(tick) + static_cast<float>(car);
    // Half the turn about the y axis, as a quaternion needs; cosine and sine of the same angle
    // keep its length at 1. The buttons run on different periods so that mixed-up bits show: tick
    // 30 sets gearDown and gearUp but neither fire nor reset.
    const float half = 0.01f * static_cast<float>(tick + car);
    return {0.01f * tick, std::sin(a), 0.5f * car, 0.02f * tick, tick % 7 == 0, tick % 2 == 1, tick % 3 == 0,
            tick % 5 == 0, car == 1, {a, 2.0f * car, -a}, {std::cos(half), 0.0f, std::sin(half), 0.0f}};
}

class gaReplayTest : public gaRaceTest
{
protected:
    // The physics manager comes last: its two vehicles are there when SetUp returns, with no tick
    // run, so the car count and vehicle parameters must already be in the broker.
    void SetUp() override
    {
        gaRaceTest::SetUp();
        gaVehicleModel::install(&model);
        gaPhysicsNetwork::install(&network);
        broker.setInt(enName("Race/NumCars"), kReplayCars);
        // Playback goes back to the frontend only while this is true; one test turns it off to see
        // the cars held instead.
        broker.setBool(enName("Frontend/Active"), true);
        for (int n = 0; n < kReplayCars; ++n)
        {
            gaVehicleParamBroker().writeCar(n, gaVehicleDescription::makeDefault(""));
            broker.setInt(key("Race/Car%d/PlayerType", n), 1);
            (new enEntity)->setName(key("Car%d", n));
            // A controller's record can be found in the broker as long as the object lives, so
            // destroying one takes that car's record away.
            controllers.push_back(std::make_unique<enController_Car>(n, enController_Car::ControlBlock{}));
        }
        physicsHost = new enEntity;
        physicsHost->setName(enName(gaPhysicsManager::kClassName));
        // Slot 0 and the class name as entity name are what gaReplayStore::physics() looks for.
        physicsHost->setAI(0, std::make_unique<gaPhysicsManager>());
        physics = dynamic_cast<gaPhysicsManager*>(physicsHost->getAI(0));
    }
    void TearDown() override
    {
        // As fixture members, the controllers would otherwise outlive the base class's TearDown.
        // The installed model and network are members too, so the global pointers to them are
        // cleared before they are destroyed.
        controllers.clear();
        gaVehicleModel::install(nullptr);
        gaPhysicsNetwork::install(nullptr);
        gaRaceTest::TearDown();
    }

    gaRigidBody& body(int car) { return physics->vehicles()[static_cast<std::size_t>(car)]->body(); }

    // Writes straight into the record and the body with no physics step between, so the recorder
    // sees exactly these values and the checks can compare floats for equality.
    void drive(int car, int tick)
    {
        const ReplayTickState s = replayStateAt(car, tick);
        enController_Car& c = *controllers[static_cast<std::size_t>(car)];
        c.accelerator = s.accelerator;
        c.steering = s.steering;
        c.brake = s.brake;
        c.handbrake = s.handbrake;
        c.reset = s.reset;
        c.fire = s.fire;
        c.gearDown = s.gearDown;
        c.gearUp = s.gearUp;
        c.gearUpHeld = s.gearUpHeld;
        body(car).position = s.position;
        body(car).orientation = s.orientation;
    }

    // A race of 60 ticks in which car 1 finishes on tick 20.
    void recordRace()
    {
        auto* host = new enEntity;
        host->setName(enName("ReplayRecorder"));
        // setAI() also starts the AI, so the empty sequences exist before the first update below.
        host->setAI(0, std::make_unique<gaReplayRecorderAI>());
        enAI& recorder = *host->getAI(0);
        for (int tick = 0; tick < kReplayTicks; ++tick)
        {
            for (int n = 0; n < kReplayCars; ++n)
                drive(n, tick);
            // Set before the update of tick 20, when samples 0 to 19 are stored, so the recorder
            // writes a finish package of 20.
            if (tick == kReplayFinishTick)
            {
                broker.setBool(enName("Race/Car1/Finished"), true);
                broker.setFloat(enName("Race/Car1/Time"), kReplayFinishTime);
            }
            recorder.update(*host);
        }
        // The replay's scene starts afresh.
        broker.setBool(enName("Race/Car1/Finished"), false);
        broker.setFloat(enName("Race/Car1/Time"), 0.0f);
        // Tick 99 is outside the recorded 0 to 59, so poses left over from here cannot pass for
        // played ones.
        for (int n = 0; n < kReplayCars; ++n)
            drive(n, 99);
    }

    // Playback starts inside setAI(), so the recording must be made, or deliberately absent,
    // before this call. The entity holds the AI, and the returned reference is good only as long
    // as it does.
    gaReplayPlaybackAI& startPlayback(enEntity*& host)
    {
        host = new enEntity;
        host->setName(enName("ReplayPlayback"));
        host->setAI(0, std::make_unique<gaReplayPlaybackAI>());
        return *dynamic_cast<gaReplayPlaybackAI*>(host->getAI(0));
    }

    void expectPlayed(int car, int tick)
    {
        const ReplayTickState s = replayStateAt(car, tick);
        const enController_Car& c = *controllers[static_cast<std::size_t>(car)];
        EXPECT_EQ(c.accelerator, s.accelerator);
        EXPECT_EQ(c.steering, s.steering);
        EXPECT_EQ(c.brake, s.brake);
        EXPECT_EQ(c.handbrake, s.handbrake);
        EXPECT_EQ(c.reset, s.reset);
        EXPECT_EQ(c.fire, s.fire);
        EXPECT_EQ(c.gearDown, s.gearDown);
        EXPECT_EQ(c.gearUp, s.gearUp);
        EXPECT_EQ(c.gearUpHeld, s.gearUpHeld);
        const gaRigidBody& b = body(car);
        EXPECT_EQ(b.position, s.position);
        EXPECT_EQ(b.orientation.w, s.orientation.w);
        EXPECT_EQ(b.orientation.y, s.orientation.y);
        // The body keeps its world axes beside the orientation, so playback has to refresh them as
        // well. The expected z axis is worked out here from the orientation alone.
        geF33m matrix;
        s.orientation.toMatrix33(matrix);
        geF3v z;
        matrix.transform(z, geF3v::unitZ);
        EXPECT_EQ(b.worldZAxis, z) << "the axes follow the orientation";
    }

    // A scene load shows up as a queued read, so the difference between two counts tells how many
    // loads were asked for.
    static std::size_t replaySceneLoads() { return enASyncFileQueue::instance().countJobs(enASyncFileQueue::List::reads); }

    // Declared before the model and the network, which are built with a reference to it.
    gaJournal journal;
    gaRecordingModel model{journal};
    gaRecordingNetwork network{journal};
    std::vector<std::unique_ptr<enController_Car>> controllers;
    enEntity* physicsHost = nullptr;
    gaPhysicsManager* physics = nullptr;
};

TEST_F(gaReplayTest, ARecordedRacePlaysBackTickForTickTwice)
{
    ASSERT_EQ(physics->vehicles().size(), 2u);
    recordRace();
    EXPECT_EQ(broker.getInt(enName("Race/Replay/Car1/FinishPackage")), kReplayFinishTick);
    EXPECT_EQ(broker.getFloat(enName("Race/Replay/Car1/FinishTime")), kReplayFinishTime);
    // Car 0 never finishes, so it keeps the 0 written when the recorder started.
    EXPECT_EQ(broker.getInt(enName("Race/Replay/Car0/FinishPackage")), 0);
    EXPECT_EQ(broker.getLevel(enName("Race/Replay/Car1/FinishPackage")), 0);
    ASSERT_NE(gaReplayStore::instance().carSamples(), nullptr);
    EXPECT_EQ(gaReplayStore::instance().carSamples()->at(1).size(), static_cast<std::size_t>(kReplayTicks));

    // The second pass shows that playing does not use up or change the recording.
    for (int pass = 0; pass < 2; ++pass)
    {
        SCOPED_TRACE(pass);
        // The first pass leaves the flag true, which would hide a missing finish in the second.
        broker.setBool(enName("Race/Car1/Finished"), false);
        broker.setBool(enName("BeenInRace"), true); // the replay is a race: the frontend may load again
        enEntity* host = nullptr;
        gaReplayPlaybackAI& playback = startPlayback(host);
        for (int tick = 0; tick < kReplayTicks; ++tick)
        {
            playback.update(*host);
            for (int n = 0; n < kReplayCars; ++n)
                expectPlayed(n, tick);
            // False up to tick 19 and true from tick 20 on, the tick on which it was recorded.
            EXPECT_EQ(broker.getBool(enName("Race/Car1/Finished")), tick >= kReplayFinishTick) << tick;
        }
        EXPECT_EQ(broker.getFloat(enName("Race/Car1/Time")), kReplayFinishTime);
        EXPECT_FALSE(broker.getBool(enName("Race/Car0/Finished")));

        // The 60 samples are used up. The first extra update ends the playback; the second must
        // neither load again nor move the tick on from 60.
        const std::size_t before = replaySceneLoads();
        playback.update(*host);
        playback.update(*host);
        EXPECT_TRUE(playback.done());
        EXPECT_EQ(replaySceneLoads(), before + 1) << "the frontend loads once";
        EXPECT_EQ(enSceneManager::instance().getRequestedScene(), enName("Frontend"));
        EXPECT_EQ(playback.tick(), kReplayTicks);
    }
}

TEST_F(gaReplayTest, WithTheFrontendInactivePlaybackHoldsTheCarsPastTheEnd)
{
    recordRace();
    broker.setBool(enName("Frontend/Active"), false);
    enEntity* host = nullptr;
    gaReplayPlaybackAI& playback = startPlayback(host);
    // 63 updates against 60 samples: the last three run with nothing left to play.
    for (int tick = 0; tick < kReplayTicks + 3; ++tick)
        playback.update(*host);
    EXPECT_FALSE(playback.done());
    EXPECT_EQ(playback.tick(), kReplayTicks + 3);
    for (const auto& c : controllers)
    {
        EXPECT_EQ(c->accelerator, 0.0f);
        EXPECT_EQ(c->steering, 0.0f);
        EXPECT_EQ(c->brake, 1.0f);
        EXPECT_EQ(c->handbrake, 1.0f);
        EXPECT_FALSE(c->gearUp || c->gearDown || c->gearUpHeld || c->fire);
    }
    EXPECT_EQ(controllers[0]->reset, replayStateAt(0, kReplayTicks - 1).reset) << "the reset request stays";
}

// The finish is seen while no sample is stored, so its package is 0, which playback takes as no
// finish.
TEST_F(gaReplayTest, ACarFinishedOnTheFirstTickGetsNoReplayedFinish)
{
    broker.setBool(enName("Race/Car0/Finished"), true);
    broker.setFloat(enName("Race/Car0/Time"), 12.0f);
    auto* host = new enEntity;
    host->setAI(0, std::make_unique<gaReplayRecorderAI>());
    for (int tick = 0; tick < 5; ++tick)
        host->getAI(0)->update(*host);
    EXPECT_EQ(broker.getInt(enName("Race/Replay/Car0/FinishPackage")), 0);

    // Cleared so that a replayed finish would show; the four updates below stay within the five
    // recorded samples.
    broker.setBool(enName("Race/Car0/Finished"), false);
    enEntity* playbackHost = nullptr;
    gaReplayPlaybackAI& playback = startPlayback(playbackHost);
    for (int tick = 0; tick < 4; ++tick)
        playback.update(*playbackHost);
    EXPECT_FALSE(broker.getBool(enName("Race/Car0/Finished")));
}

TEST_F(gaReplayTest, ACarWithoutControllerIsSkippedAndNoPhysicsMeansNoPose)
{
    controllers[1].reset();
    physicsHost->kill();
    // The killed entity is taken out by the manager's tick, after which the recorder finds no
    // physics manager.
    manager.tick();
    auto* host = new enEntity;
    host->setAI(0, std::make_unique<gaReplayRecorderAI>());
    controllers[0]->accelerator = 0.75f;
    host->getAI(0)->update(*host);
    const gaReplayStore::Sequences& cars = *gaReplayStore::instance().carSamples();
    ASSERT_EQ(cars.size(), 2u);
    ASSERT_EQ(cars[0].size(), 1u);
    // The car keeps its place in the list with an empty sequence, so the indices still match the
    // car numbers.
    EXPECT_TRUE(cars[1].empty());
    EXPECT_EQ(cars[0][0].position, geF3v());
    EXPECT_EQ(cars[0][0].orientation.w, 1.0f) << "no body: the identity";
    EXPECT_EQ(cars[0][0].accelerator, 0.75f);
}

TEST_F(gaReplayTest, AReplayWithNothingRecordedLogsAndRemovesItself)
{
    enLogCapture log;
    // The store outlives each test, so this makes sure no recording was carried over from an
    // earlier one.
    ASSERT_EQ(gaReplayStore::instance().carSamples(), nullptr);
    enEntity* host = nullptr;
    startPlayback(host);
    // Already killed without an update, because start() ran inside setAI().
    EXPECT_TRUE(host->isKilled());
    EXPECT_EQ(log.text(), "GaReplayPlayback:  Failed to get replay package\n");
}

} // namespace
