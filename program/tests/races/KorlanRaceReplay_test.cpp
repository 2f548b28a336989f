// A race on the demo data's stage recorded and replayed in this process: car
// 0 is thrown into a tumble and later put back on the road by its reset, and
// the replay shows it where the race had it at every step, its position and
// its axes, through the tumble and the reset.

#include "program/tests/races/KorlanRaceRun.h"

#include "core/broker/enBroker.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/replay/gaReplayStore.h"
#include "physics/simulation/gaRigidBody.h"
#include "physics/vehicle/gaCar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int kReplayCars = 4;
// The countdown ends near step 154; the tumble comes when the cars are
// under way, the reset once it has played out.
constexpr int kTumbleStep = 240;
constexpr int kResetStep = 330;
constexpr int kRecordedSteps = 420;
// The throw: up and sideways, rolling hard and turning a little.
const geF3v kThrow(4.0f, 10.0f, 0.0f);           // m/s
const geF3v kSpin(0.0f, 2.0f, 18.0f);            // rad/s, about the road's axis
constexpr float kResetLift = 0.5f;               // m over where it stood
constexpr float kPoseTolerance = 0.02f;          // m
constexpr float kAxisTolerance = 0.001f;         // 1 - cosine between axes
constexpr float kResetJump = 5.0f;               // m, the reset moved it at least this far

// Car 0's drawn pose after a step: the matrix its entity follows.
geF44m replayCarPose()
{
    const enEntity* car = enEntityManager::instance().findEntity(enName("Car0"));
    if (car == nullptr)
        return geF44m::identity;
    return enBroker::instance().getMatrix(AISimulateeTransform::physicsTransformKey(*car));
}

struct ReplayRun
{
    std::vector<geF44m> poses; // per step
    float lowestUp = 1.0f;     // the least vertical part of the car's up axis
    float resetJump = 0.0f;    // m
    std::size_t samples = 0;   // car 0's recorded samples
};

ReplayRun recordReplayRace(KorlanRaceRun& run)
{
    ReplayRun recorded;
    run.restart(kReplayCars);
    geF44m startPose = geF44m::identity;
    for (int step = 0; step < kRecordedSteps; ++step)
    {
        gaRigidBody* body = gaReplayStore::carBody(gaReplayStore::physics(), 0);
        if (step == kTumbleStep && body != nullptr)
        {
            startPose = replayCarPose();
            body->velocity += kThrow;
            body->linearMomentum = body->velocity * body->mass;
            body->setAngularVelocity(kSpin);
        }
        run.step();
        if (step == kResetStep)
            if (gaCar* car = KorlanRaceRun::carZeroBody(); car != nullptr && body != nullptr)
            {
                // What a reset does: the car put back where it stood, a little above.
                geF44m pose = startPose;
                pose.setRow(3, startPose.row(3) + geF3v(0.0f, kResetLift, 0.0f));
                car->setTransform(pose);
                recorded.resetJump = (body->position - recorded.poses.back().row(3)).length();
            }
        recorded.poses.push_back(replayCarPose());
        recorded.lowestUp = std::fmin(recorded.lowestUp, recorded.poses.back().row(1).y);
    }
    if (const gaReplayStore::Sequences* samples = gaReplayStore::instance().carSamples(); samples && !samples->empty())
        recorded.samples = samples->front().size();
    return recorded;
}

ReplayRun playReplayRace(KorlanRaceRun& run)
{
    ReplayRun played;
    run.restart(kReplayCars, KorlanRaceRun::kStage, [] {
        enBroker& broker = enBroker::instance();
        broker.setBool(enName("Race/PlaybackReplay"), true);
        broker.setBool(enName("Race/RecordReplay"), false);
    });
    for (int step = 0; step < kRecordedSteps; ++step)
    {
        run.step();
        played.poses.push_back(replayCarPose());
    }
    return played;
}

class KorlanRaceReplayTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        begun = KorlanRaceRun::runInTemporaryFolder("korlan-race-replay-", kReplayCars, [](KorlanRaceRun& run) {
            recorded = recordReplayRace(run);
            played = playReplayRace(run);
        });
    }

    void SetUp() override { ASSERT_TRUE(begun) << "the demo data or the game's set-up failed"; }

    static bool begun;
    static ReplayRun recorded;
    static ReplayRun played;
};

bool KorlanRaceReplayTest::begun = false;
ReplayRun KorlanRaceReplayTest::recorded;
ReplayRun KorlanRaceReplayTest::played;
} // namespace

TEST_F(KorlanRaceReplayTest, TheRecordedCarTumblesAndIsPutBackByItsReset)
{
    EXPECT_LT(recorded.lowestUp, 0.0f) << "the throw never turned the car past its side";
    EXPECT_GT(recorded.resetJump, kResetJump) << "the reset did not put the car back";
    EXPECT_GE(recorded.samples, static_cast<std::size_t>(kRecordedSteps - 2)) << "the race was not recorded";
}

TEST_F(KorlanRaceReplayTest, TheReplayShowsTheCarWhereTheRaceHadItAtEveryStep)
{
    ASSERT_EQ(played.poses.size(), recorded.poses.size());
    int wrong = 0;
    int first = -1;
    for (std::size_t step = 0; step < played.poses.size(); ++step)
    {
        const geF44m& was = recorded.poses[step];
        const geF44m& shown = played.poses[step];
        bool same = (shown.row(3) - was.row(3)).length() <= kPoseTolerance;
        for (int axis = 0; axis < 3; ++axis)
            same = same && dot(shown.row(axis), was.row(axis)) >= 1.0f - kAxisTolerance;
        if (!same)
        {
            ++wrong;
            if (first < 0)
                first = static_cast<int>(step);
        }
    }
    EXPECT_EQ(wrong, 0) << "first differing step " << first << " of " << played.poses.size();
}
