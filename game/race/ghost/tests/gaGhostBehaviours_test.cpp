// The ghost recorder, the ghost car and its wheels, stepped in a race world
// whose ghost is read from a file in a temporary working folder.

#include "core/files/enDataBuffer.h"
#include "core/files/enDataFolders.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/en3d.h"
#include "framework/entities/enEntity.h"
#include "game/race/ghost/gaSplineManager.h"
#include "game/race/ghost/gaVehicleSplinePlaybackAI.h"
#include "game/race/ghost/gaVehicleSplineRecordAI.h"
#include "game/race/ghost/gaWheelSplinePlaybackAI.h"
#include "game/race/tests/gaRaceTest.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <cmath>
#include <filesystem>
#include <memory>
#include <random>

namespace
{
namespace fs = std::filesystem;

constexpr float kGhostStep = 1.0f / 30.0f;
const char* const kGhostStage = "Racetest/ghoststage";

// Ghost paths are relative to the working folder, so the fixture moves the whole process into a
// folder of its own and swaps in data folders rooted there. Both are process-wide and have to be
// put back after each test.
class gaGhostBehavioursTest : public gaRaceTest
{
protected:
    void SetUp() override
    {
        gaRaceTest::SetUp();
        m_previous = fs::current_path();
        std::random_device random;
        // create_directory returns false for a folder that is already there, so a clash of random
        // numbers draws another name instead of sharing a folder.
        do
            m_root = fs::temp_directory_path() / ("korlan-ghosts-" + std::to_string(random()));
        while (!fs::create_directory(m_root));
        fs::current_path(m_root);
        m_folders = std::make_unique<enDataFolders>(m_root.string().c_str());
        // The replaced instance is kept because teardown has to put it back before m_folders is
        // destroyed; otherwise the global pointer would outlive its object.
        m_previousFolders = enDataFolders::replaceInstance(m_folders.get());
        broker.setString(enName("Race/RaceName"), enName(kGhostStage));
        // Kind 1 is the best-ever ghost, the same kind loadStillGhost writes; with another value
        // the load would look for a different file.
        broker.setInt(enName("Frontend/QuickRace/Ghost"), 1);
    }
    void TearDown() override
    {
        enDataFolders::replaceInstance(m_previousFolders);
        // Leaving the folder comes before deleting it, as Windows refuses to remove a process's
        // working folder.
        fs::current_path(m_previous);
        std::error_code error;
        // The error_code overload keeps a failed deletion from throwing out of the teardown.
        fs::remove_all(m_root, error);
        gaRaceTest::TearDown();
    }

    // A best-ever ghost of a car standing still at the position, with the
    // steering (radians) and every wheel's suspension offset given, then loaded.
    void loadStillGhost(const geF3v& position, float steering = 0.0f, float suspension = 0.0f)
    {
        gaSplineRecord record;
        record.carType = enName("Imprezza");
        record.raceName = enName(kGhostStage);
        record.startPosition = 4;
        record.raceTime = 50.0f;
        record.wheelBase = 2.6f;
        record.frontRideHeight = 0.3f;
        record.rearRideHeight = 0.35f;
        record.frontTrackWidth = 1.5f;
        record.rearTrackWidth = 1.4f;
        record.frontMaxDroop = 0.2f;
        // Eight equal samples at 0 to 1.4 s. The playback start at 0.1 s falls between the first
        // two, and as the car stands still the expected pose doesn't depend on the exact time.
        for (int i = 0; i < 8; ++i)
        {
            gaSplineSample sample;
            geF44m transform = geF44m::identity;
            transform.setPosition(position);
            sample.setTransform(transform);
            sample.values[gaSplineSample::kSteering] = steering;
            for (int k = 0; k < gaSplineSample::kWheelCount; ++k)
                sample.values[gaSplineSample::kSuspension + k] = suspension;
            record.spline.insert(sample, 0.2f * i);
        }
        enDataBuffer payload;
        record.write(payload);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test body
        // would go on without a ghost.
        ASSERT_TRUE(writeGhostFile(payload, ghostFilePath(kGhostStage, 1)));
        gaSplineManager::instance().loadGhost();
        ASSERT_EQ(gaSplineManager::instance().playbackCount(), 1u);
    }

    fs::path m_root;
    fs::path m_previous;
    std::unique_ptr<enDataFolders> m_folders;
    enDataFolders* m_previousFolders = nullptr;
};

// Thirty steps give five samples, at steps 6, 12, 18, 24 and 30. The first three take the race
// time from the broker, the last two come after the finish and extend it.
TEST_F(gaGhostBehavioursTest, TheRecorderSamplesEverySixthStepAndGoesOnAfterTheFinish)
{
    broker.setString(enName("Race/Car1/CarType"), enName("Imprezza"));
    // Set before the recorder is made, because the record already holds the wheel base right after
    // the constructor, before any step.
    broker.setFloat(enName("Vehicles/Car1/Dimensions/WheelBase"), 2.5f);
    auto output = std::make_unique<gaVehicleOutputData>();
    output->values.transform.setPosition({4.0f, 1.0f, 9.0f});
    output->wheels[2].compression = 0.05f;
    output->wheels[3].spinRate = 6.0f;
    // The broker takes ownership here, under the car name the recorder looks up. Wheels 2 and 3
    // carry different values so that a mixed-up index or field would show.
    broker.setXmlData(enName("Car1"), std::move(output));
    enController_Car controller(1, {});
    controller.steering = -0.5f;

    gaVehicleSplineRecordAI recorder(1, 6);
    // Not deleted here, since entities belong to the entity manager. The recorder ignores the
    // entity it is given, so an empty one will do.
    auto* host = new enEntity;
    const gaSplineRecord& record = gaSplineManager::instance().recordings().at(static_cast<std::size_t>(recorder.recording()));
    EXPECT_EQ(record.carType, enName("Imprezza"));
    EXPECT_EQ(record.raceName, enName(kGhostStage));
    EXPECT_EQ(record.startPosition, 6);
    EXPECT_EQ(record.wheelBase, 2.5f);
    EXPECT_EQ(record.raceTime, gaSplineRecord::kUnfinishedTime);

    float raceTime = 0.0f;
    for (int step = 1; step <= 18; ++step)
    {
        raceTime = step * kGhostStep;
        broker.setFloat(enName("Race/Car1/Time"), raceTime);
        recorder.update(*host);
    }
    broker.setBool(enName("Race/Car1/Finished"), true);
    // The time key stays at 0.6 s through these steps, so later sample times can only come from
    // the recorder's own counting.
    for (int step = 0; step < 12; ++step)
        recorder.update(*host);

    const gaSpline& spline = record.spline;
    ASSERT_EQ(spline.times.size(), 5u);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(spline.times[static_cast<std::size_t>(i)], 0.2f * (i + 1));
    // With the last race time at 0.6 s these are 0.8 and 1.0 s.
    EXPECT_FLOAT_EQ(spline.times[3], raceTime + 0.2f);
    EXPECT_FLOAT_EQ(spline.times[4], raceTime + 0.4f);
    const gaSplineSample& sample = spline.samples[0];
    EXPECT_EQ(sample.position(), geF3v(4.0f, 1.0f, 9.0f));
    EXPECT_EQ(sample.steering(), -0.5f);
    EXPECT_EQ(sample.suspension(2), 0.05f);
    EXPECT_EQ(sample.spin(3), 6.0f);
}

// Missing sources don't suppress the sample: it is still inserted, with every value at zero, the
// rotation rows included.
TEST_F(gaGhostBehavioursTest, WithoutOutputOrControllerASampleKeepsZeros)
{
    gaVehicleSplineRecordAI recorder(0, 0);
    auto* host = new enEntity;
    for (int step = 0; step < 6; ++step)
        recorder.update(*host);
    const gaSpline& spline = gaSplineManager::instance().recordings().at(0).spline;
    ASSERT_EQ(spline.samples.size(), 1u);
    for (float value : spline.samples[0].values)
        EXPECT_EQ(value, 0.0f);
}

// The recorder keeps its index after finishRace has emptied the list. Twelve steps reach the
// sampling point twice, and neither may add a recording or touch a spline that is gone.
TEST_F(gaGhostBehavioursTest, AfterTheRaceEndsTheRecorderSkipsItsSamples)
{
    // Quitting a race forgets the drives before the next scene removes the
    // recorders; they go on stepping meanwhile.
    gaVehicleSplineRecordAI recorder(0, 0);
    auto* host = new enEntity;
    gaSplineManager::instance().finishRace();
    ASSERT_TRUE(gaSplineManager::instance().recordings().empty());
    for (int step = 0; step < 12; ++step)
        recorder.update(*host);
    EXPECT_TRUE(gaSplineManager::instance().recordings().empty());
    // A negative index gives null as well, not only one past the end.
    EXPECT_EQ(gaSplineManager::instance().getRecordingSpline(-1), nullptr);
}

// The kill is visible right after setAI, with no tick between, and no wheel behaviours have been
// made by then.
TEST_F(gaGhostBehavioursTest, WithoutAGhostTheCarRemovesItself)
{
    // The manager is a singleton, so a ghost loaded by an earlier test has to be cleared first.
    gaSplineManager::instance().clearAll();
    auto* ghost = new enEntity;
    ghost->setAI(0, std::make_unique<gaVehicleSplinePlaybackAI>());
    EXPECT_TRUE(ghost->isKilled());
    EXPECT_TRUE(madeBehaviours<gaWheelSplinePlaybackAI>().empty());
}

// Checks what the ghost car publishes and creates when it starts, then its clock: two locked ticks
// leave it at 0.1 s, and the first free tick moves it to about 0.133 s.
TEST_F(gaGhostBehavioursTest, TheGhostCarTakesItsAlphaModelsAndHoldsDuringTheStartLock)
{
    loadStillGhost({10.0f, 2.0f, 30.0f});
    auto* ghost = new enEntity;
    ghost->setAI(0, std::make_unique<gaVehicleSplinePlaybackAI>());
    ASSERT_FALSE(ghost->isKilled());
    // The grid slot comes from the loaded record, where loadStillGhost wrote 4.
    EXPECT_EQ(broker.getInt(enName("Race/Ghost/StartPosition")), 4);
    // The model path is the recorded car type with "Alpha" added.
    EXPECT_EQ(ghost->get3d().getModelName(), enName("Vehicles/ImprezzaAlpha/car"));
    const std::vector<gaWheelSplinePlaybackAI*> wheels = madeBehaviours<gaWheelSplinePlaybackAI>();
    ASSERT_EQ(wheels.size(), 4u);

    auto* playback = dynamic_cast<gaVehicleSplinePlaybackAI*>(ghost->getAI(0));
    broker.setBool(enName("Race/Car0/StartLock"), true);
    manager.tick();
    manager.tick();
    EXPECT_EQ(playback->time(), gaVehicleSplinePlaybackAI::kStartTime);
    broker.setBool(enName("Race/Car0/StartLock"), false);
    manager.tick();
    EXPECT_FLOAT_EQ(playback->time(), gaVehicleSplinePlaybackAI::kStartTime + kGhostStep);
    const geF3v position = broker.getVector3(enName("Race/Ghost/Position"));
    EXPECT_NEAR(position.x, 10.0f, 1e-4f);
    EXPECT_NEAR(position.z, 30.0f, 1e-4f);
    EXPECT_EQ(ghost->get3d().transform.m[3][3], 1.0f);
}

// The offsets are half the recorded dimensions: 2.6 / 2 = 1.3 along the car, 1.5 / 2 = 0.75 to the
// side in front and 1.4 / 2 = 0.7 at the rear. The height is the car's 2.0 less the ride height of
// the axle.
TEST_F(gaGhostBehavioursTest, WheelsSitAtTheCornersOfTheRecordedCar)
{
    loadStillGhost({10.0f, 2.0f, 30.0f});
    auto* ghost = new enEntity;
    ghost->setAI(0, std::make_unique<gaVehicleSplinePlaybackAI>());
    manager.tick();

    struct Case
    {
        int wheel;
        geF3v position;
    };
    // Suspension offsets decode to about 0 (the code nearest it).
    const Case cases[] = {
        {0, {10.0f - 0.75f, 2.0f - 0.3f, 30.0f + 1.3f}},
        {1, {10.0f + 0.75f, 2.0f - 0.3f, 30.0f + 1.3f}},
        {2, {10.0f - 0.7f, 2.0f - 0.35f, 30.0f - 1.3f}},
        {3, {10.0f + 0.7f, 2.0f - 0.35f, 30.0f - 1.3f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wheel);
        enEntity& wheel = *new enEntity; // the entity manager's
        // Updated directly instead of being attached to the entity, so each wheel takes exactly
        // one step from the start time.
        gaWheelSplinePlaybackAI ai(0, c.wheel);
        ai.update(wheel);
        const geF3v p = wheel.get3d().transform.position();
        EXPECT_NEAR(p.x, c.position.x, 1e-3f);
        EXPECT_NEAR(p.y, c.position.y, 1e-3f);
        EXPECT_NEAR(p.z, c.position.z, 1e-3f);
        EXPECT_EQ(wheel.get3d().transform.m[3][3], 1.0f);
        const bool facesOut = c.wheel % 2 == 1;
        EXPECT_NEAR(wheel.get3d().transform.m[0][0], facesOut ? -1.0f : 1.0f, 1e-5f) << "right wheels face outwards";
    }
}

TEST_F(gaGhostBehavioursTest, FrontWheelsTurnAgainstTheSteeringAndNoWheelDroopsPastTheFrontLimit)
{
    // Steering 0.5 rad to the right, every wheel hanging 0.5 below its ride
    // height: the front maximum droop (0.2) holds all four.
    loadStillGhost({10.0f, 2.0f, 30.0f}, 0.5f, -0.5f);
    auto* ghost = new enEntity;
    ghost->setAI(0, std::make_unique<gaVehicleSplinePlaybackAI>());
    // Read back from the loaded ghost because storing rounds the value: it may be up to 0.01 off
    // 0.5, far more than the 1e-4 the comparisons below allow.
    const gaSplineSample recorded = gaSplineManager::instance().getPlaybackSpline(0).samples[0];
    const float steering = recorded.steering(); // as the codec keeps it
    ASSERT_NEAR(steering, 0.5f, 0.01f);
    // Makes sure the stored offset is still well past the 0.2 limit, or the height checks wouldn't
    // exercise the clamp.
    ASSERT_LT(recorded.suspension(0), -0.45f);

    struct Case
    {
        int wheel;
        float height;
        bool steered;
    };
    // Front wheels end at 2.0 - 0.3 - 0.2 = 1.5 and rear ones at 2.0 - 0.35 - 0.2 = 1.45, against
    // 1.2 and 1.15 without the limit.
    const Case cases[] = {{0, 2.0f - 0.3f - 0.2f, true}, {1, 2.0f - 0.3f - 0.2f, true},
        {2, 2.0f - 0.35f - 0.2f, false}, {3, 2.0f - 0.35f - 0.2f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.wheel);
        enEntity& wheel = *new enEntity; // the entity manager's
        gaWheelSplinePlaybackAI ai(0, c.wheel);
        ai.update(wheel);
        const geF44m& transform = wheel.get3d().transform;
        EXPECT_NEAR(transform.position().y, c.height, 1e-3f);
        // The axle (first row) turned about the vertical by minus the
        // steering: (cos, 0, -sin); right wheels face outwards.
        const float angle = c.steered ? steering : 0.0f;
        // For wheel 1 at 0.5 rad the axle row is about (-0.878, 0, 0.479); for wheel 0 both signs
        // are reversed.
        const float facing = c.wheel % 2 == 1 ? -1.0f : 1.0f;
        EXPECT_NEAR(transform.m[0][0], facing * std::cos(angle), 1e-4f);
        EXPECT_NEAR(transform.m[0][1], 0.0f, 1e-4f);
        EXPECT_NEAR(transform.m[0][2], -facing * std::sin(angle), 1e-4f);
    }
}

} // namespace
