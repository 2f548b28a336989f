// Every stage of the demo data driven from the grid as a person drives it
// with the keyboard, in this process and headless: A held, Left and Right
// pressed while the road ahead lies to that side, Z instead of A when the
// car is too fast for the bend ahead, and backing out with reverse (Down,
// then Up) when it has nosed into the roadside. The player finishes each stage in a
// plausible time, never off the road for long and never out of the world.
// The same player holding A without steering meets the roadside, and the
// reset manager brakes the car and puts it back on the race line; pressing
// the reset key (Backspace) under way does the same after its own countdown. The
// stages' shapes are checked first: lengths, and legs apart. Each stage is a
// test of its own, so that shards of them run side by side.

#include "program/tests/races/KorlanRaceRun.h"
#include "program/tests/races/KorlanKeyboardPlayer.h"
#include "program/tests/races/KorlanDemoDataCache.h"

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionServices.h"
#include "core/collision/enCollisionRegistry.h"
#include "core/collision/enSegmentProbe.h"
#include "framework/control/ControllerCarBrokerAccess.h"
#include "framework/control/enController_Car.h"
#include "framework/entities/enEntityManager.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "framework/entities/enEntity.h"
#include "game/race/resets/gaVehicleResetManager.h"
#include "physics/simulation/gaRigidBody.h"
#include "physics/vehicle/gaCar.h"
#include "platform/dinput/diTypes.h"
#include "platform/dinput/headless/diHeadlessMachine.h"
#include "demo/stages/KorlanRaceStage.h"
#include "demo/stages/KorlanStageLand.h"
#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/KorlanStageTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr float kShortestStage = 2000.0f; // m
constexpr float kLongestStage = 4000.0f;  // m

constexpr std::int32_t kRacing = 0;
constexpr std::int32_t kFinished = 3;
constexpr int kStepsPerSecond = 30;

// The player: looks this far ahead along the road (m, and s at its speed),
// steers while the road ahead lies more than the dead band to a side, and
// brakes when faster than the bend ahead allows.
constexpr float kLookAhead = 8.0f;     // m
constexpr float kLookAheadTime = 0.7f; // s
constexpr float kSteerDeadBand = 0.04f;
constexpr float kCornerGrip = 5.0f;   // m/s², the sideways pull the player dares
constexpr float kBraking = 5.0f;      // m/s², what the player counts on under braking
constexpr float kBendWindow = 30.0f;  // m over which a bend's sharpness is judged
constexpr float kBrakeHorizon = 120.0f; // m of road ahead the player reads
constexpr float kBrakeLookStep = 10.0f; // m
constexpr float kTopSpeed = 60.0f;      // m/s; no bend asks less on a straight
// Stuck: this slow for this long with A held; then backing out, each gear
// key held a few steps (the game reads a key held over steps).
constexpr float kStuckSpeed = 1.0f; // m/s
constexpr int kStuckSteps = 20;
constexpr int kReverseSteps = 45;
constexpr int kGearKeySteps = 4;

// What a plausible drive is: finished, at least this fast on average, off
// the road (the middle of the car beyond its edge) no longer than this at a
// time, and never farther out than the roadside.
constexpr float kSlowestAverage = 8.0f;          // m/s
constexpr int kLongestOffRoad = 3 * kStepsPerSecond;
constexpr float kOffRoadMargin = 0.5f;           // m beyond the road's edge
constexpr float kFallBelow = 2.0f;               // m under the road
constexpr int kStartSteps = 10 * kStepsPerSecond; // the countdown and more
constexpr float kRaceSecondsPerMetre = 0.2f;      // a budget of 5 m/s over the whole stage

// The player holding A alone: the roadside comes soon, the reset soon after.
constexpr int kResetBudget = 60 * kStepsPerSecond;
constexpr float kOnTheLine = 1.0f; // m from the race line's marker, across the ground
constexpr float kGridHeightOverRoad = 0.7f; // m, a car's middle placed over the road
constexpr int kResetSettleSteps = 2;
// A second reset where the first put the car would come within the reset
// manager's countdown for the limits (5 steps): the car, let go, is watched
// for longer.
constexpr int kOneResetSteps = kStepsPerSecond;

using KorlanKeyboardPlayer::HeldKeys;
using KorlanKeyboardPlayer::keyToward;
using KorlanKeyboardPlayer::makeCarZeroThePlayers;
using KorlanKeyboardPlayer::nearestLineMarker;
using KorlanKeyboardPlayer::RoadPlace;

const gaVehicleOutputData* playerCar()
{
    return KorlanKeyboardPlayer::carZero();
}

std::int32_t playerInt(const char* word)
{
    return KorlanKeyboardPlayer::carZeroInt(word);
}

// The keyboard player: which keys it holds for the car's state.
class KeyboardPlayer
{
public:
    explicit KeyboardPlayer(const KorlanStageShape& shape) : m_shape(shape) {}

    void drive(const gaVehicleOutputData& car, const RoadPlace& place, bool steer)
    {
        const float speed = car.values.velocity.length();
        if (steer && backingOut(speed))
            return;
        hold(diKey::Z, speed > allowedSpeed(place.along()));
        hold(diKey::A, !m_keys.held(diKey::Z));
        const int wanted =
            steer ? keyToward(car, m_shape.groundPoint(place.along() + kLookAhead + speed * kLookAheadTime, 0.0f),
                              kSteerDeadBand)
                  : 0;
        hold(diKey::Right, wanted == diKey::Right);
        hold(diKey::Left, wanted == diKey::Left);
    }

    void letGo() { m_keys.releaseAll(); }

private:
    void hold(int key, bool down) { m_keys.hold(key, down); }

    // A car nosed into the roadside goes nowhere on A: as a person would, the
    // player selects reverse (Down, slow enough), backs off on A with the
    // steering the other way, then selects forward (Up) and drives on.
    bool backingOut(float speed)
    {
        if (m_reversing == 0)
        {
            const bool pushing = m_keys.held(diKey::A) && speed < kStuckSpeed;
            m_stuck = pushing ? m_stuck + 1 : 0;
            if (m_stuck < kStuckSteps)
                return false;
            m_stuck = 0;
            m_reversing = kReverseSteps;
            m_reverseSteer = m_keys.held(diKey::Left) ? diKey::Right : diKey::Left;
            m_keys.releaseAll();
        }
        --m_reversing;
        const int elapsed = kReverseSteps - m_reversing;
        hold(diKey::Down, elapsed <= kGearKeySteps);
        hold(diKey::A, elapsed > kGearKeySteps && m_reversing > kGearKeySteps);
        hold(m_reverseSteer, elapsed > kGearKeySteps && m_reversing > kGearKeySteps);
        hold(diKey::Up, m_reversing <= kGearKeySteps && m_reversing > 0);
        if (m_reversing == 0)
            m_keys.releaseAll();
        return true;
    }

    // The speed for the bend that begins at the distance along the road.
    float bendSpeed(float along) const
    {
        const geF3v a = m_shape.sectionAt(along).across, b = m_shape.sectionAt(along + kBendWindow).across;
        const float turn = std::acos(std::clamp(dot(a, b), -1.0f, 1.0f));
        if (turn < 1e-3f)
            return kTopSpeed;
        return std::min(kTopSpeed, std::sqrt(kCornerGrip * kBendWindow / turn));
    }

    // The most the car may do here and still slow for every bend ahead in time.
    float allowedSpeed(float along) const
    {
        float allowed = kTopSpeed;
        for (float ahead = 0.0f; ahead <= kBrakeHorizon; ahead += kBrakeLookStep)
        {
            const float v = bendSpeed(along + ahead);
            allowed = std::min(allowed, std::sqrt(v * v + 2.0f * kBraking * ahead));
        }
        return allowed;
    }

    const KorlanStageShape& m_shape;
    HeldKeys m_keys;
    int m_stuck = 0;     // steps pushing on A without moving
    int m_reversing = 0; // steps of backing out still to go
    int m_reverseSteer = diKey::Left;
};

struct DriveResult
{
    bool started = false;
    bool finished = false;
    float raceTime = 0.0f;
    int longestOffRoad = 0; // steps
    float farthestOut = 0.0f;  // m from the road's middle
    float lowest = 0.0f;       // m, the car's height over the road at its lowest
    std::int32_t resets = 0;
    std::string where;
};

DriveResult driveStage(KorlanRaceRun& run, const StageDescription& stage)
{
    const KorlanStageShape shape(stage);
    run.restart(1, stage.scene, makeCarZeroThePlayers);
    DriveResult result;
    RoadPlace place(shape);
    KeyboardPlayer player(shape);
    const int budget = kStartSteps + static_cast<int>(shape.raceLength() * kRaceSecondsPerMetre) * kStepsPerSecond;
    int offRoad = 0;
    for (int step = 0; step < budget && !result.finished; ++step)
    {
        run.step();
        const gaVehicleOutputData* car = playerCar();
        if (car == nullptr)
            continue;
        place.follow(car->values.position);
        const std::int32_t state = playerInt("/RaceState");
        result.started = result.started || state == kRacing;
        result.finished = state == kFinished;
        player.drive(*car, place, true);
        if (!result.started)
            continue;
        offRoad = std::fabs(place.across()) > KorlanStageShape::kRoadHalfWidth + kOffRoadMargin ? offRoad + 1 : 0;
        result.longestOffRoad = std::max(result.longestOffRoad, offRoad);
        result.farthestOut = std::max(result.farthestOut, std::fabs(place.across()));
        result.lowest = std::min(result.lowest, place.height());
        result.where = "along " + std::to_string(place.along()) + " across " + std::to_string(place.across());
    }
    player.letGo();
    result.raceTime = gaRaceData::instance().getCarTime(0);
    result.resets = playerInt("/ResetNo");
    return result;
}

// The game, set up once per process on the demo data of every stage, the
// first time a test drives; ended after the last test.
KorlanRaceRun& driveRun(bool& begun)
{
    static KorlanRaceRun run;
    static bool tried = false, setUp = false;
    if (!tried)
    {
        tried = true;
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("korlan-stage-drive-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        setUp = run.begin(folder.string(), 1, true);
    }
    begun = setUp;
    return run;
}

class KorlanStageDriveEnvironment : public ::testing::Environment
{
public:
    void TearDown() override
    {
        bool begun = false;
        // Only a run some test began is ended; none is begun here.
        if (!s_used)
            return;
        driveRun(begun).end();
        std::error_code error;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
        std::filesystem::remove_all(
            std::filesystem::temp_directory_path() / ("korlan-stage-drive-" + std::to_string(::getpid())), error);
    }

    static inline bool s_used = false;
};

[[maybe_unused]] const ::testing::Environment* const kDriveEnvironment =
    ::testing::AddGlobalTestEnvironment(new KorlanStageDriveEnvironment);

// A test per stage, named after the stage.
std::string stageTestName(const ::testing::TestParamInfo<const StageDescription*>& info)
{
    const std::string scene = info.param->scene;
    return scene.substr(scene.rfind('/') + 1);
}

// The shared run for a test that drives, marked used so that it is ended
// after the last test; null when its set-up failed.
KorlanRaceRun* usedDriveRun()
{
    KorlanStageDriveEnvironment::s_used = true;
    bool begun = false;
    KorlanRaceRun& run = driveRun(begun);
    return begun ? &run : nullptr;
}

class KorlanStageDriveTest : public ::testing::TestWithParam<const StageDescription*>
{
protected:
    void SetUp() override
    {
        m_run = usedDriveRun();
        ASSERT_TRUE(m_run != nullptr) << "the demo data or the game's set-up failed";
    }

    KorlanRaceRun& run() { return *m_run; }

private:
    KorlanRaceRun* m_run = nullptr;
};

TEST(KorlanStageShapeTest, EveryCountrysStageIsTwoToFourKilometresAndItsLegsLieApart)
{
    for (const StageDescription& stage : korlanStages())
    {
        if (&stage == &korlanSprintStage())
            continue;
        SCOPED_TRACE(stage.scene);
        const KorlanStageShape shape(stage);
        EXPECT_GE(shape.raceLength(), kShortestStage);
        EXPECT_LE(shape.raceLength(), kLongestStage);
        EXPECT_GE(shape.closestLegs(), 2.0f * KorlanStageShape::reach()) << "two roadsides overlap";
    }
}

TEST(KorlanStageShapeTest, EveryRaceOfTheTableRunsOnACountrysStage)
{
    std::vector<const StageDescription*> named;
    for (std::int32_t race = 0; race < 39; ++race)
    {
        const StageDescription* stage = &korlanStageOfRace(race);
        EXPECT_NE(stage, &korlanSprintStage()) << "race " << race;
        if (std::find(named.begin(), named.end(), stage) == named.end())
            named.push_back(stage);
    }
    EXPECT_GE(named.size(), 6u) << "six countries at least, each its own stage";
    EXPECT_STREQ(korlanStageOfRace(0).scene, "RaceTest/France1");
    EXPECT_STREQ(korlanStageOfRace(3).scene, "RaceTest/Italy2");
}

TEST_P(KorlanStageDriveTest, AKeyboardPlayerFinishesTheStageOnTheRoad)
{
    const StageDescription& stage = *GetParam();
    const DriveResult result = driveStage(run(), stage);
    ASSERT_TRUE(result.started) << "the race never began";
    EXPECT_TRUE(result.finished) << "not home: " << result.where;
    const float length = KorlanStageShape(stage).raceLength();
    EXPECT_GT(result.raceTime, 0.0f);
    EXPECT_LT(result.raceTime, length / kSlowestAverage);
    EXPECT_LE(result.longestOffRoad, kLongestOffRoad) << "steps off the road at a time";
    EXPECT_LT(result.farthestOut, KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth)
        << "beyond the verge";
    EXPECT_GT(result.lowest, -kFallBelow) << "below the road";
    EXPECT_EQ(result.resets, 0);
}

// The collision tree under the road and its verges, probed as a wheel
// probes it, straight down: its surface is the road's own, with nothing
// solid over it and no hole in it. Probes stand clear of the model's
// vertices and edges, where a segment along an edge is a question of luck.
TEST_P(KorlanStageDriveTest, TheGroundUnderTheRoadAndVergesIsTheRoadsOwnSurface)
{
    const StageDescription& stage = *GetParam();
    const KorlanStageShape shape(stage);
    run().restart(1, stage.scene, makeCarZeroThePlayers);
    run().step();
    enEntity* landscape = enEntityManager::instance().findEntity(enName("landscape"));
    ASSERT_NE(landscape, nullptr);
    constexpr float kAlongStep = 0.5f, kAcrossStep = 1.1f, kOffVertex = 0.13f; // m
    constexpr float kProbeAbove = 1.5f, kProbeBelow = 1.0f, kSurfaceTolerance = 0.05f;
    // Short of the roadside: between two sections its face is a chord, nearer the road than the curve.
    constexpr float kClearOfTheRoadside = 0.3f;
    const float reach = KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth - kClearOfTheRoadside;
    int faults = 0;
    std::string first;
    for (float along = shape.firstAlong() + kOffVertex; along < shape.lastAlong(); along += kAlongStep)
    {
        std::vector<enSegmentProbe> probes;
        std::vector<geF3v> ground;
        for (float across = -reach + kOffVertex; across < reach; across += kAcrossStep)
        {
            ground.push_back(shape.groundPoint(along, across));
            enSegmentProbe probe;
            probe.start = ground.back() + geF3v(0.0f, kProbeAbove, 0.0f);
            probe.end = ground.back() - geF3v(0.0f, kProbeBelow, 0.0f);
            probes.push_back(probe);
        }
        enCollisionServices::instance().getRegistry().querySegments(probes, landscape);
        for (std::size_t k = 0; k < probes.size(); ++k)
        {
            if (probes[k].hit && std::fabs(probes[k].hitPoint.y - ground[k].y) < kSurfaceTolerance)
                continue;
            if (faults++ == 0)
                first = "along " + std::to_string(along) + " across " + std::to_string(-reach + kOffVertex + kAcrossStep * static_cast<float>(k)) +
                        (probes[k].hit ? ": ground " + std::to_string(probes[k].hitPoint.y - ground[k].y) + " m off" : ": no ground");
        }
    }
    EXPECT_EQ(faults, 0) << "first at " << first;
}

INSTANTIATE_TEST_SUITE_P(EveryStage, KorlanStageDriveTest,
                         ::testing::ValuesIn([] {
                             std::vector<const StageDescription*> stages;
                             for (const StageDescription& stage : korlanStages())
                                 stages.push_back(&stage);
                             return stages;
                         }()),
                         stageTestName);

// The same player on A alone, on stages of different surfaces and roadsides.
class KorlanStageResetTest : public KorlanStageDriveTest
{
};

TEST_P(KorlanStageResetTest, HoldingAWithoutSteeringMeetsTheRoadsideAndTheResetPutsTheCarBackOnTheRaceLine)
{
    const StageDescription& stage = *GetParam();
    const KorlanStageShape shape(stage);
    run().restart(1, stage.scene, makeCarZeroThePlayers);
    RoadPlace place(shape);
    KeyboardPlayer player(shape);
    int resetStep = -1;
    float widest = 0.0f;
    for (int step = 0; step < kStartSteps + kResetBudget && resetStep < 0; ++step)
    {
        run().step();
        if (const gaVehicleOutputData* car = playerCar())
        {
            place.follow(car->values.position);
            widest = std::max(widest, std::fabs(place.across()));
            player.drive(*car, place, false);
        }
        if (playerInt("/ResetNo") > 0)
            resetStep = step;
    }
    player.letGo();
    ASSERT_GE(resetStep, 0) << "no reset; the car went " << widest << " m from the road's middle";
    EXPECT_GT(widest, KorlanStageShape::kRoadHalfWidth) << "it left the road first";
    for (int k = 0; k < kResetSettleSteps; ++k)
        run().step();
    const gaVehicleOutputData* car = playerCar();
    ASSERT_NE(car, nullptr);
    const enMarkerList* line = enMarkerManager::instance().getList(enName("RaceLine"));
    ASSERT_NE(line, nullptr);
    EXPECT_LT(nearestLineMarker(*line, car->values.position).distance, kOnTheLine)
        << "the car stands on the race line at a marker";
    EXPECT_GT(car->values.transform.row(1).y, 0.9f) << "upright";
    for (int k = 0; k < kOneResetSteps; ++k)
        run().step();
    EXPECT_EQ(playerInt("/ResetNo"), 1) << "one time off the course, one reset";
}

// Tarmac between walls, and gravel between banks.
INSTANTIATE_TEST_SUITE_P(TwoSurfaces, KorlanStageResetTest,
                         ::testing::Values(findKorlanStage("RaceTest/France1"), findKorlanStage("RaceTest/Scotland1")),
                         stageTestName);

// Cars driven at the world's edge bank from the land strip beside the road,
// at speeds and angles: none passes through the bank below its top or sinks
// into the ground, and the reset manager puts each back on the race line once
// it is off the course, once for each time off it.
constexpr float kBankClear = 2.0f;        // m: a car over the bank's line has its middle at least this high
constexpr float kUnderGround = 0.3f;      // m: the car's middle never lower under the ground
constexpr float kCarHalfWidth = 0.9f, kCarHalfLength = 2.0f; // m, the car's body about its middle
constexpr float kBankGap = 0.3f;          // m between the car's nearest corner and the bank before it moves
constexpr int kBankSteps = 4;             // steps of its speed more to the bank
constexpr int kBankWatchBudget = 3 * kStepsPerSecond;
constexpr float kBankStraight = 0.999f;   // cosine: the road straight for the cases
constexpr float kBankStretch = 60.0f;     // m of straight road the cases need
constexpr int kBankUnderWay = 2 * kStepsPerSecond;

// The first place from 300 m on where the road runs straight for a stretch.
float straightPlace(const KorlanStageShape& shape)
{
    for (float along = 300.0f; along < shape.raceLength() - kBankStretch; along += KorlanStageShape::kSectionStep)
        if (dot(shape.sectionAt(along).across, shape.sectionAt(along + kBankStretch).across) > kBankStraight)
            return along;
    return -1.0f;
}

struct BankCase
{
    const char* what;
    float speed;   // m/s
    float degrees; // from the road's direction towards the bank
};

struct BankOutcome
{
    bool reset = false;
    float deepest = 0.0f;      // m, the car's middle under the ground at most (negative: over it)
    float lowestOver = 1e9f;   // m over the road where the car's middle first passed the bank's line
    float farthest = 0.0f;     // m across from the road's middle
    std::int32_t resets = 0;   // resets for this case, counted a second after the first
    float fromLine = 1e9f;     // m from the race line's nearest marker after the reset
    float upright = 0.0f;
};

class KorlanEdgeBankTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_run = usedDriveRun();
        ASSERT_TRUE(m_run != nullptr) << "the demo data or the game's set-up failed";
    }

    BankOutcome drive(const KorlanStageShape& shape, const KorlanStageLand& land, float along, const BankCase& c)
    {
        BankOutcome outcome;
        gaCar* car = KorlanRaceRun::carZeroBody();
        if (car == nullptr)
            return outcome;
        const float reach = KorlanStageShape::reach();
        const float bankFace = reach - KorlanStageShape::kEdgeThickness;
        const float angle = c.degrees * 3.14159265f / 180.0f;
        const StageSection at = shape.sectionAt(along);
        const geF3v forward(-at.across.z, 0.0f, at.across.x);
        const geF3v heading = forward * std::cos(angle) + at.across * std::sin(angle);
        // Clear of the bank by its corners, then a few steps of its speed away.
        const float clearance = kCarHalfWidth * std::cos(angle) + kCarHalfLength * std::sin(angle) + kBankGap;
        const float across = bankFace - clearance - std::sin(angle) * c.speed * kBankSteps / kStepsPerSecond;
        geF3v position = shape.groundPoint(along, across);
        position.y += kGridHeightOverRoad;
        car->setTransform(gaVehicleResetManager::resetPose(position, heading, geF3v(0.0f, 1.0f, 0.0f)));
        gaRigidBody& body = car->body();
        body.velocity = heading * c.speed;
        body.linearMomentum = body.velocity * body.mass;
        body.setAngularVelocity(geF3v());
        const std::int32_t before = playerInt("/ResetNo");
        RoadPlace place(shape);
        bool beyond = false;
        for (int step = 0; step < kBankWatchBudget && !outcome.reset; ++step)
        {
            run().step();
            const gaVehicleOutputData* out = playerCar();
            if (out == nullptr)
                break;
            outcome.reset = playerInt("/ResetNo") > before;
            if (outcome.reset)
                break;
            const geF3v p = out->values.position;
            place.find(p);
            const float side = std::fabs(place.across());
            const float road = shape.sectionAt(place.along()).centre.y;
            const float ground = side > reach ? land.heightAt(p.x, p.z) : road;
            outcome.deepest = std::max(outcome.deepest, ground - p.y);
            outcome.farthest = std::max(outcome.farthest, side);
            if (side > reach && !beyond)
                outcome.lowestOver = p.y - road;
            beyond = beyond || side > reach;
        }
        for (int k = 0; k < kStepsPerSecond; ++k)
            run().step();
        outcome.resets = playerInt("/ResetNo") - before;
        if (const gaVehicleOutputData* out = playerCar())
        {
            if (const enMarkerList* line = enMarkerManager::instance().getList(enName("RaceLine")))
                outcome.fromLine = nearestLineMarker(*line, out->values.position).distance;
            outcome.upright = out->values.transform.row(1).y;
        }
        return outcome;
    }

    KorlanRaceRun& run() { return *m_run; }

private:
    KorlanRaceRun* m_run = nullptr;
};

TEST_F(KorlanEdgeBankTest, CarsDrivenAtTheBankStayOnSolidGroundAndAreResetOnce)
{
    const StageDescription& stage = *findKorlanStage("RaceTest/France1");
    const KorlanStageShape shape(stage);
    const KorlanStageLand land(shape);
    const float along = straightPlace(shape);
    ASSERT_GT(along, 0.0f) << "no straight stretch";
    run().restart(1, stage.scene, makeCarZeroThePlayers);
    // Stepped before the state is read: until the race's set-up runs, the
    // value is the last race's.
    for (int step = 0; step < kStartSteps; ++step)
    {
        run().step();
        if (playerInt("/RaceState") == kRacing)
            break;
    }
    ASSERT_EQ(playerInt("/RaceState"), kRacing);
    // Under way first, as a car that reaches the bank is.
    for (int step = 0; step < kBankUnderWay; ++step)
        run().step();
    const BankCase cases[] = {{"10 m/s at 20 degrees", 10.0f, 20.0f}, {"10 m/s at 70 degrees", 10.0f, 70.0f},
                              {"30 m/s at 20 degrees", 30.0f, 20.0f}, {"30 m/s at 45 degrees", 30.0f, 45.0f},
                              {"30 m/s at 70 degrees", 30.0f, 70.0f}, {"50 m/s at 20 degrees", 50.0f, 20.0f},
                              {"50 m/s at 45 degrees", 50.0f, 45.0f}, {"50 m/s at 70 degrees", 50.0f, 70.0f}};
    for (const BankCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        const BankOutcome outcome = drive(shape, land, along, c);
        EXPECT_TRUE(outcome.reset) << "not reset; it went " << outcome.farthest << " m from the road's middle";
        EXPECT_LT(outcome.deepest, kUnderGround) << "under the ground";
        if (outcome.lowestOver < 1e9f)
            EXPECT_GT(outcome.lowestOver, kBankClear) << "through the bank, not over it";
        EXPECT_EQ(outcome.resets, 1) << "one time off the course, one reset";
        EXPECT_LT(outcome.fromLine, kOnTheLine) << "back on the race line";
        EXPECT_GT(outcome.upright, 0.9f);
    }
}

// The player's own reset key: pressed under way, with A still held, it brakes
// the car to a stop through a countdown of 105 steps with "Resetting" on, and
// on the last of them puts the car on the race line at its last marker,
// facing along the line; the key held on starts no second reset.
constexpr int kResetKeyCountdown = 105; // steps
constexpr int kResetKeyUnderWay = 4 * kStepsPerSecond;
constexpr int kResetKeyHeldAfter = kStepsPerSecond;
constexpr float kResetKeyFastEnough = 8.0f; // m/s when the key is pressed
constexpr float kResetKeyStopped = 0.5f;    // m/s at the end of the countdown
constexpr float kAlongTheLine = 0.99f;      // cosine of the heading to the line's direction
constexpr float kResetKeyPlacedOver = 1.0f; // m over the ground at most
constexpr float kResetKeyHeightTolerance = 0.1f; // m

const enController_Car* playerController()
{
    const auto* access = dynamic_cast<const ControllerCarBrokerAccess*>(enBroker::instance().getXmlData(
        gaBrokerKey().make("Controller/Car", 0), ControllerCarBrokerAccess::kClassName));
    return access != nullptr ? access->controller : nullptr;
}

bool playerResetting()
{
    return enBroker::instance().getBool(gaBrokerKey().make("Race/Car", 0, "/Resetting"));
}

struct ResetKeyStep
{
    bool resetting = false;
    std::int32_t resets = 0;
    float speed = 0.0f;             // m/s
    float accelerator = -1.0f;      // as the car's controls hold it after the step
    float brake = -1.0f;
    std::int32_t lastMarker = -1;
    geF3v position;
    geF3v forward;
    float overRoad = 0.0f; // m, the car's middle over the road's height there
    geF44m handedPose;     // the reset pose in the car's controls
};

class KorlanResetKeyTest : public KorlanEdgeBankTest
{
};


TEST_F(KorlanResetKeyTest, BackspaceUnderWayBrakesTheCarFor105StepsThenPutsItOnTheRaceLine)
{
    const StageDescription& stage = *findKorlanStage("RaceTest/France1");
    const KorlanStageShape shape(stage);
    run().restart(1, stage.scene, makeCarZeroThePlayers);
    RoadPlace place(shape);
    KeyboardPlayer player(shape);
    int racing = 0;
    for (int step = 0; step < kStartSteps + kResetKeyUnderWay && racing < kResetKeyUnderWay; ++step)
    {
        run().step();
        const gaVehicleOutputData* car = playerCar();
        if (car == nullptr)
            continue;
        place.follow(car->values.position);
        player.drive(*car, place, true);
        racing = playerInt("/RaceState") == kRacing ? racing + 1 : 0;
    }
    ASSERT_EQ(racing, kResetKeyUnderWay) << "the race never got under way";
    ASSERT_NE(playerCar(), nullptr);
    const float speedAtPress = playerCar()->values.velocity.length();
    EXPECT_GT(speedAtPress, kResetKeyFastEnough);
    EXPECT_FALSE(playerResetting());

    // Backspace goes down before the next step and stays down; the player
    // holds A on, without steering.
    HeldKeys resetKey;
    resetKey.hold(diKey::Backspace, true);
    std::vector<ResetKeyStep> seen;
    for (int step = 0; step < kResetKeyCountdown + kResetKeyHeldAfter; ++step)
    {
        run().step();
        const gaVehicleOutputData* car = playerCar();
        if (car == nullptr)
            break;
        place.find(car->values.position);
        player.drive(*car, place, false);
        ResetKeyStep now;
        now.resetting = playerResetting();
        now.resets = playerInt("/ResetNo");
        now.speed = car->values.velocity.length();
        now.lastMarker = playerInt("/LastMarker");
        now.position = car->values.position;
        now.forward = car->values.transform.row(2);
        now.overRoad = place.height();
        if (const enController_Car* controls = playerController())
        {
            now.accelerator = controls->accelerator;
            now.brake = controls->brake;
            now.handedPose = controls->resetPose;
        }
        seen.push_back(now);
    }
    resetKey.hold(diKey::Backspace, false);
    player.letGo();
    ASSERT_EQ(seen.size(), static_cast<std::size_t>(kResetKeyCountdown + kResetKeyHeldAfter)) << "the car went";

    // The press is seen on the step it comes: the countdown runs from there.
    std::vector<int> resettingSteps, resetSteps;
    for (int k = 0; k < static_cast<int>(seen.size()); ++k)
    {
        if (seen[k].resetting)
            resettingSteps.push_back(k);
        if (seen[k].resets > (k > 0 ? seen[k - 1].resets : 0))
            resetSteps.push_back(k);
    }
    std::vector<int> countdown(kResetKeyCountdown);
    for (int k = 0; k < kResetKeyCountdown; ++k)
        countdown[k] = k;
    EXPECT_EQ(resettingSteps, countdown) << "steps with \"Resetting\" on, from the press";
    EXPECT_EQ(resetSteps, std::vector<int>{kResetKeyCountdown - 1}) << "one reset, on the countdown's last step";
    EXPECT_EQ(seen.back().resets, 1) << "the key held on starts no second reset";

    for (int k = 0; k + 1 < kResetKeyCountdown; ++k)
    {
        SCOPED_TRACE("step " + std::to_string(k) + " of the countdown");
        EXPECT_EQ(seen[k].accelerator, 0.0f) << "A is held, but the car gets no power";
        EXPECT_EQ(seen[k].brake, 1.0f);
        if (::testing::Test::HasFailure())
            break;
    }
    EXPECT_LT(seen[kResetKeyCountdown - 2].speed, kResetKeyStopped) << "braked to a stop before the reset";

    // The pose handed to the car's controls on the last step: at the marker
    // it had last passed when it stood, facing along the line; a step later
    // the car stands there on its wheels.
    const enMarkerList* line = enMarkerManager::instance().getList(enName("RaceLine"));
    ASSERT_NE(line, nullptr);
    const std::int32_t marker = seen[kResetKeyCountdown - 2].lastMarker;
    ASSERT_GE(marker, 0);
    ASSERT_LT(marker + 1, line->getCount());
    const geF3v at = line->get(marker).getPosition();
    const geF3v along = normalised(line->get(marker + 1).getPosition() - at);
    const ResetKeyStep& handed = seen[kResetKeyCountdown - 1];
    const geF3v handedAt = handed.handedPose.position();
    EXPECT_LT(std::hypot(handedAt.x - at.x, handedAt.z - at.z), kOnTheLine) << "handed at its last marker";
    EXPECT_GT(dot(handed.handedPose.row(2), along), kAlongTheLine) << "handed facing along the line";
    const ResetKeyStep& placed = seen[kResetKeyCountdown];
    EXPECT_LT(std::hypot(placed.position.x - at.x, placed.position.z - at.z), kOnTheLine) << "at its last marker";
    EXPECT_GT(dot(placed.forward, along), kAlongTheLine) << "facing along the line";
    EXPECT_GT(placed.overRoad, 0.0f) << "on the road, not in it";
    EXPECT_LE(placed.overRoad, kResetKeyPlacedOver + kResetKeyHeightTolerance);
}

// The demo data every drive copies, written once per build of this program
// before the drives begin (they run side by side, each in a process of its
// own): each stage's model, scene and computer drivers' flow grids are there.
TEST(KorlanStageDataTest, EveryStagesModelSceneAndFlowGridsAreWritten)
{
    const std::filesystem::path copy = korlanDemoDataCache::copyForThisBuild(DemoStages::all);
    ASSERT_FALSE(copy.empty()) << "the demo data could not be written";
    for (const StageDescription& stage : korlanStages())
    {
        SCOPED_TRACE(stage.scene);
        const std::string flow = "DataScene/" + raceStageFlowDataSet(stage);
        for (const std::string& file : {std::string("DataGX/") + stage.scene + ".gxm",
                                        std::string("DataScene/") + stage.scene + ".xml", flow + ".sf", flow + ".fl",
                                        flow + ".sfl"})
        {
            std::error_code error;
            EXPECT_GT(std::filesystem::file_size(copy / file, error), 0u) << file;
            EXPECT_FALSE(error) << file;
        }
    }
}
} // namespace
