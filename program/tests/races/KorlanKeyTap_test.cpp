// A person's key taps at racing speed, in this process and headless: the
// player holds A, steers by taps toward the road ahead until the car runs
// at 20 to 27 m/s at a chosen place, then taps Left or Right for 0.3 s and
// lets go of the steering. The car may leave the road, but it stays on its
// wheels and on the ground. And a car the reset manager puts back faces
// along the race line: driving on (A, steering toward the line) takes it on, not back.

#include "program/tests/races/KorlanRaceRun.h"
#include "program/tests/races/KorlanKeyboardPlayer.h"

#include "core/broker/enBroker.h"
#include "framework/entities/enMarkerList.h"
#include "framework/entities/enMarkerManager.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "platform/dinput/diTypes.h"
#include "platform/dinput/headless/diHeadlessMachine.h"
#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/KorlanStageTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr std::int32_t kTapRacing = 0;
constexpr int kTapStepsPerSecond = 30;

// The approach: A held up to the top of the speed band, the road ahead
// followed by taps of the keys as a person does.
constexpr float kSlowestTap = 20.0f;  // m/s
constexpr float kFastestTap = 27.0f;  // m/s
constexpr float kCruise = 25.0f;      // m/s; A is let go above it on the way
constexpr float kAimAhead = 20.0f;    // m along the road
constexpr float kAimDeadBand = 0.03f; // sine of the angle to the aim point
constexpr int kApproachBudget = 40 * kTapStepsPerSecond;

// The tap, and how long the car is watched after it with A held.
constexpr int kTapSteps = 9; // 0.3 s
constexpr int kWatchSteps = 8 * kTapStepsPerSecond;

// On its wheels: the body's up axis never more than about 37 degrees from
// the vertical; on the ground: the body's middle never higher over the
// road's height there than this (0.66 m at rest, so a lift of half a metre).
constexpr float kLeastUpright = 0.8f;
constexpr float kHighestOverRoad = 1.2f; // m

// After a reset: the car let go for this long, then facing within about 25
// degrees of the race line, and driven on it makes progress.
constexpr int kSettleBudget = 10 * kTapStepsPerSecond;
constexpr int kSettledSteps = 10;
constexpr float kAlongTheLine = 0.9f;
constexpr int kDriveOnSteps = 4 * kTapStepsPerSecond;
constexpr float kDriveOnProgress = 0.005f; // of the race line: 10 m and more on these stages
constexpr float kDriveOnDeadBand = 0.04f;

using KorlanKeyboardPlayer::carZero;
using KorlanKeyboardPlayer::carZeroInt;
using KorlanKeyboardPlayer::HeldKeys;
using KorlanKeyboardPlayer::keyToward;
using KorlanKeyboardPlayer::makeCarZeroThePlayers;
using KorlanKeyboardPlayer::nearestLineMarker;
using KorlanKeyboardPlayer::RoadPlace;

enBroker& tapBroker()
{
    return enBroker::instance();
}

struct TapCase
{
    const char* scene;
    float tapAt; // m from the start line
    int key;
    const char* where;
};

struct TapOutcome
{
    bool reached = false;
    float tapSpeed = 0.0f;
    float tapAlong = 0.0f;
    float leastUpright = 1.0f;
    float highestOverRoad = 0.0f;
    float widest = 0.0f;
    std::string worst;
};

TapOutcome tapAtSpeed(KorlanRaceRun& run, const TapCase& tap)
{
    const StageDescription& stage = *findKorlanStage(tap.scene);
    const KorlanStageShape shape(stage);
    run.restart(1, stage.scene, makeCarZeroThePlayers);
    HeldKeys keys;
    RoadPlace place(shape);
    TapOutcome outcome;
    int step = 0;
    for (; step < kApproachBudget && !outcome.reached; ++step)
    {
        run.step();
        const gaVehicleOutputData* car = carZero();
        if (car == nullptr || carZeroInt("/RaceState") != kTapRacing)
            continue;
        place.find(car->values.position);
        const float speed = car->values.velocity.length();
        keys.hold(diKey::A, speed < kCruise);
        const int key = keyToward(*car, shape.groundPoint(place.along() + kAimAhead, 0.0f), kAimDeadBand);
        keys.hold(diKey::Left, key == diKey::Left);
        keys.hold(diKey::Right, key == diKey::Right);
        if (place.along() >= tap.tapAt && speed >= kSlowestTap && speed <= kFastestTap)
        {
            outcome.reached = true;
            outcome.tapSpeed = speed;
            outcome.tapAlong = place.along();
        }
    }
    if (!outcome.reached)
    {
        keys.releaseAll();
        return outcome;
    }
    keys.hold(diKey::A, true);
    keys.hold(diKey::Left, false);
    keys.hold(diKey::Right, false);
    keys.hold(tap.key, true);
    for (int k = 0; k < kTapSteps + kWatchSteps; ++k)
    {
        if (k == kTapSteps)
            keys.hold(tap.key, false);
        run.step();
        const gaVehicleOutputData* car = carZero();
        if (car == nullptr)
            continue;
        // Past the limits the reset manager brakes the car and puts it back.
        if (carZeroInt("/ResetNo") > 0)
            break;
        place.find(car->values.position);
        const float upright = car->values.transform.row(1).y;
        outcome.widest = std::max(outcome.widest, std::fabs(place.across()));
        if (upright < outcome.leastUpright || place.height() > outcome.highestOverRoad)
            outcome.worst = "step " + std::to_string(k) + " along " + std::to_string(place.along()) + " across " +
                            std::to_string(place.across()) + " up.y " + std::to_string(upright) + " over the road " +
                            std::to_string(place.height());
        outcome.leastUpright = std::min(outcome.leastUpright, upright);
        outcome.highestOverRoad = std::max(outcome.highestOverRoad, place.height());
    }
    keys.releaseAll();
    return outcome;
}

class KorlanKeyTapTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        folder = std::filesystem::temp_directory_path() / ("korlan-key-tap-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        begun = run.begin(folder.string(), 1, true);
    }

    static void TearDownTestSuite()
    {
        run.end();
        std::error_code error;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
        std::filesystem::remove_all(folder, error);
    }

    void SetUp() override { ASSERT_TRUE(begun) << "the demo data or the game's set-up failed"; }

    static KorlanRaceRun run;
    static bool begun;
    static std::filesystem::path folder;
};

KorlanRaceRun KorlanKeyTapTest::run;
bool KorlanKeyTapTest::begun = false;
std::filesystem::path KorlanKeyTapTest::folder;

TEST_F(KorlanKeyTapTest, ATapAtSpeedNeverRollsOrLaunchesTheCar)
{
    const TapCase cases[] = {
        {"RaceTest/France1", 120.0f, diKey::Left, "tarmac, on a straight"},
        {"RaceTest/France1", 120.0f, diKey::Right, "tarmac, on a straight"},
        {"RaceTest/France1", 195.0f, diKey::Left, "tarmac, before a bend to the right"},
        {"RaceTest/France1", 195.0f, diKey::Right, "tarmac, before a bend to the right"},
        {"RaceTest/Italy2", 150.0f, diKey::Left, "tarmac, before a bend to the left"},
        {"RaceTest/Italy2", 150.0f, diKey::Right, "tarmac, before a bend to the left"},
        {"RaceTest/Italy2", 100.0f, diKey::Right, "tarmac, on a straight"},
        {"RaceTest/Scotland1", 120.0f, diKey::Left, "gravel, on a straight"},
        {"RaceTest/Scotland1", 120.0f, diKey::Right, "gravel, on a straight"},
        {"RaceTest/Kenya1", 150.0f, diKey::Left, "dirt, on a straight"},
    };
    for (const TapCase& tap : cases)
    {
        SCOPED_TRACE(std::string(tap.scene) + ", " + tap.where + (tap.key == diKey::Left ? ", Left" : ", Right"));
        const TapOutcome outcome = tapAtSpeed(run, tap);
        ASSERT_TRUE(outcome.reached) << "the car never ran at 20 to 27 m/s past " << tap.tapAt << " m";
        EXPECT_GT(outcome.widest, KorlanStageShape::kRoadHalfWidth) << "the tap never took the car off the road";
        EXPECT_GT(outcome.leastUpright, kLeastUpright) << "rolled: " << outcome.worst;
        EXPECT_LT(outcome.highestOverRoad, kHighestOverRoad) << "launched: " << outcome.worst;
    }
}

// The race line's direction at the marker nearest to the point, flat.
geF3v lineHeadingNear(const enMarkerList& line, const geF3v& point)
{
    const std::int32_t from = std::clamp(nearestLineMarker(line, point).index, 0, line.getCount() - 2);
    geF3v along = line.get(from + 1).getPosition() - line.get(from).getPosition();
    along.y = 0.0f;
    return normalised(along);
}

TEST_F(KorlanKeyTapTest, AfterTheResetTheCarFacesAlongTheRaceLineAndDrivesOnTheRightWay)
{
    for (const char* scene : {"RaceTest/France1", "RaceTest/Italy2"})
    {
        SCOPED_TRACE(scene);
        run.restart(1, scene, makeCarZeroThePlayers);
        HeldKeys keys;
        // A held alone: the road bends away and the car leaves it.
        for (int step = 0; step < kApproachBudget && carZeroInt("/ResetNo") == 0; ++step)
        {
            run.step();
            if (carZero() != nullptr && carZeroInt("/RaceState") == kTapRacing)
                keys.hold(diKey::A, true);
        }
        ASSERT_GT(carZeroInt("/ResetNo"), 0) << "holding A alone never left the road";
        // Until the reset manager lets the car go (it may put it back twice).
        int settled = 0;
        for (int step = 0; step < kSettleBudget && settled < kSettledSteps; ++step)
        {
            run.step();
            settled = tapBroker().getBool(gaBrokerKey().make("Race/Car", 0, "/Resetting")) ? 0 : settled + 1;
        }
        ASSERT_EQ(settled, kSettledSteps) << "the reset never ended";
        const std::int32_t resets = carZeroInt("/ResetNo");
        const gaVehicleOutputData* car = carZero();
        ASSERT_NE(car, nullptr);
        const enMarkerList* line = enMarkerManager::instance().getList(enName("RaceLine"));
        ASSERT_NE(line, nullptr);
        geF3v heading = car->values.transform.row(2);
        heading.y = 0.0f;
        EXPECT_GT(dot(normalised(heading), lineHeadingNear(*line, car->values.position)), kAlongTheLine)
            << "the car faces along the race line";
        // Driven on, A held and steered toward the race line's next marker as
        // a player steers, it goes on down the road: its progress grows and
        // the HUD never tells it it goes the wrong way.
        const float before = tapBroker().getFloat(gaBrokerKey().make("Race/Car", 0, "/Progress"));
        bool wrongWay = false;
        for (int k = 0; k < kDriveOnSteps && carZeroInt("/ResetNo") == resets; ++k)
        {
            if (const gaVehicleOutputData* now = carZero())
            {
                const std::int32_t next =
                    std::min(nearestLineMarker(*line, now->values.position).index + 1, line->getCount() - 1);
                const int steer = keyToward(*now, line->get(next).getPosition(), kDriveOnDeadBand);
                keys.hold(diKey::Left, steer == diKey::Left);
                keys.hold(diKey::Right, steer == diKey::Right);
            }
            run.step();
            wrongWay = wrongWay || tapBroker().getBool(gaBrokerKey().make("Race/Car", 0, "/WrongWay"));
        }
        keys.releaseAll();
        EXPECT_EQ(carZeroInt("/ResetNo"), resets) << "not reset again";
        EXPECT_GT(tapBroker().getFloat(gaBrokerKey().make("Race/Car", 0, "/Progress")), before + kDriveOnProgress);
        EXPECT_FALSE(wrongWay);
        EXPECT_TRUE(tapBroker().isDefined(gaBrokerKey().make("Race/Car", 0, "/WrongWay"))) << "the HUD's widget runs";
    }
}
} // namespace
