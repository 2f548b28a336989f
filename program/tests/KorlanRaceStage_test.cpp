// A whole race on the demo data's stage, in this process and headless, as
// the game runs it: four computer-driven cars stand through the start,
// drive the winding road to the finish, the first one home ends the race,
// the results phase passes and the frontend is asked for. Run twice from
// the same generator state, the race gives the same times and ranks.

#include "program/tests/KorlanRaceRun.h"

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/replay/gaReplayStore.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int kRaceCars = 4;
// Start, race and the 45 s results phase fit in well under this.
constexpr int kMostSteps = 6000;
// The countdown ends on this update of the race's clock.
constexpr int kRaceStartStep = 154;
// Lights out: the cars stand still before it.
constexpr float kStandingDrift = 0.5f; // m
constexpr float kDrivenDistance = 20.0f; // m, within the race's first 10 s
constexpr int kFirstSecondsSteps = 300;
// Progress at the split points along the race line.
constexpr float kSplits[] = {0.25f, 0.5f, 0.75f};
constexpr std::int32_t kRacing = 0;
constexpr std::int32_t kFinished = 3;
// The outer limit state: beyond the outer lines for good.
constexpr std::int32_t kOffCourse = 2;
constexpr const char* kFrontend = "Frontend";

struct RaceStageCarStep
{
    geF3v position;
    std::int32_t raceState = -1;
    std::int32_t limitState = 0;
    std::int32_t rank = 0;
    float progress = 0.0f;
};

struct RaceStageTrace
{
    std::vector<std::vector<RaceStageCarStep>> steps; // per step, per car
    int raceStartStep = -1;  // the first step any car raced
    int overStep = -1;       // the first step every car was finished
    int frontendStep = -1;   // the step that asked for the frontend
    std::vector<bool> finished;
    std::vector<float> times;
    std::vector<std::int32_t> ranks;
    std::vector<std::size_t> replaySamples;
    bool finite = true;
    std::string log;
};

enBroker& raceStageBroker()
{
    return enBroker::instance();
}

std::int32_t raceStageInt(const char* word, int car)
{
    return raceStageBroker().getInt(gaBrokerKey().make("Race/Car", car, word));
}

float raceStageFloat(const char* word, int car)
{
    return raceStageBroker().getFloat(gaBrokerKey().make("Race/Car", car, word));
}

RaceStageCarStep raceStageCarNow(int car)
{
    RaceStageCarStep now;
    if (const gaVehicleOutputData* out = gaVehicleOutputBroker::find(gaBrokerKey().make("Car", car)))
        now.position = out->values.position;
    now.raceState = raceStageInt("/RaceState", car);
    now.limitState = raceStageInt("/LimitState", car);
    now.rank = raceStageInt("/Rank", car);
    now.progress = raceStageFloat("/Progress", car);
    return now;
}

bool raceStageFinite(const RaceStageCarStep& s)
{
    return std::isfinite(s.position.x) && std::isfinite(s.position.y) && std::isfinite(s.position.z) &&
           std::isfinite(s.progress);
}

// One race from the stage's load until the step that asks for the frontend,
// before that scene replaces the race's.
RaceStageTrace runRaceStageRace(KorlanRaceRun& run)
{
    RaceStageTrace trace;
    enLogCapture log;
    run.restart();
    for (int step = 0; step < kMostSteps && trace.frontendStep < 0; ++step)
    {
        run.tick();
        std::vector<RaceStageCarStep> cars;
        for (int car = 0; car < kRaceCars; ++car)
        {
            cars.push_back(raceStageCarNow(car));
            trace.finite = trace.finite && raceStageFinite(cars.back());
        }
        bool racing = false, allFinished = true;
        for (const RaceStageCarStep& car : cars)
        {
            racing = racing || car.raceState == kRacing;
            allFinished = allFinished && car.raceState == kFinished;
        }
        if (racing && trace.raceStartStep < 0)
            trace.raceStartStep = step;
        if (allFinished && trace.raceStartStep >= 0 && trace.overStep < 0)
            trace.overStep = step;
        trace.steps.push_back(std::move(cars));
        if (KorlanRaceRun::requestedScene() == kFrontend)
            trace.frontendStep = step;
        else
            run.serveFiles();
    }
    gaRaceData& race = gaRaceData::instance();
    const gaReplayStore::Sequences* samples = gaReplayStore::instance().carSamples();
    for (int car = 0; car < kRaceCars; ++car)
    {
        trace.finished.push_back(race.getCarFinished(car));
        trace.times.push_back(race.getCarTime(car));
        trace.ranks.push_back(raceStageInt("/Rank", car));
        trace.replaySamples.push_back(samples != nullptr && static_cast<std::size_t>(car) < samples->size()
                                          ? (*samples)[static_cast<std::size_t>(car)].size()
                                          : 0);
    }
    trace.log = log.text();
    // The frontend takes over, as in the game.
    run.serveFiles();
    return trace;
}

float raceStageHorizontalDistance(const geF3v& a, const geF3v& b)
{
    return std::hypot(a.x - b.x, a.z - b.z);
}

class KorlanRaceStageTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("korlan-race-stage-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        static KorlanRaceRun run;
        begun = run.begin(folder.string());
        if (!begun)
            return;
        first = runRaceStageRace(run);
        second = runRaceStageRace(run);
        run.end();
        std::error_code error;
        std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
        std::filesystem::remove_all(folder, error);
    }

    void SetUp() override { ASSERT_TRUE(begun) << "the demo data or the game's set-up failed"; }

    static bool begun;
    static RaceStageTrace first;
    static RaceStageTrace second;
};

bool KorlanRaceStageTest::begun = false;
RaceStageTrace KorlanRaceStageTest::first;
RaceStageTrace KorlanRaceStageTest::second;

TEST_F(KorlanRaceStageTest, EveryCarIsMadeAndDrivenWithoutComplaint)
{
    for (const char* complaint : {"fewer than two gears", "Failed to find ControllerCarBrokerAccess",
                                  "Failed to find enController_Car", "gaIContDriverParams Not Avaliable",
                                  "Not defined:  Vehicles/Car", "ICont ERROR"})
        EXPECT_EQ(first.log.find(complaint), std::string::npos) << complaint;
    EXPECT_NE(first.log.find("gaIContDriverLookUp :: Car3 Selected Driver 3"), std::string::npos);
    EXPECT_TRUE(first.finite) << "a position or progress was not a number";
    EXPECT_TRUE(second.finite);
}

TEST_F(KorlanRaceStageTest, CarsStandUntilTheStartThenDrive)
{
    // Steps count from 0, updates from 1.
    ASSERT_EQ(first.raceStartStep + 1, kRaceStartStep);
    const std::size_t start = static_cast<std::size_t>(first.raceStartStep);
    ASSERT_GT(first.steps.size(), start + kFirstSecondsSteps);
    for (int car = 0; car < kRaceCars; ++car)
    {
        SCOPED_TRACE("car " + std::to_string(car));
        const std::size_t c = static_cast<std::size_t>(car);
        // Settled on the grid once the starter placed the cars.
        const geF3v grid = first.steps[start / 2][c].position;
        for (std::size_t step = start / 2; step < start; ++step)
            ASSERT_LT(raceStageHorizontalDistance(first.steps[step][c].position, grid), kStandingDrift) << step;
        EXPECT_GT(raceStageHorizontalDistance(first.steps[start + kFirstSecondsSteps][c].position, grid),
                  kDrivenDistance);
    }
}

TEST_F(KorlanRaceStageTest, CarsTakeEveryCurveAndPassEverySplit)
{
    ASSERT_GE(first.overStep, 0) << "the race never ended";
    for (int car = 0; car < kRaceCars; ++car)
    {
        SCOPED_TRACE("car " + std::to_string(car));
        const std::size_t c = static_cast<std::size_t>(car);
        float best = 0.0f;
        for (std::size_t step = 0; step <= static_cast<std::size_t>(first.overStep); ++step)
        {
            ASSERT_NE(first.steps[step][c].limitState, kOffCourse) << "off the course at step " << step;
            best = std::fmax(best, first.steps[step][c].progress);
        }
        for (float split : kSplits)
            EXPECT_GE(best, split);
    }
}

TEST_F(KorlanRaceStageTest, RanksFollowProgress)
{
    ASSERT_GE(first.overStep, 0);
    int compared = 0;
    for (std::size_t step = static_cast<std::size_t>(first.raceStartStep) + kFirstSecondsSteps;
         step < static_cast<std::size_t>(first.overStep); ++step)
    {
        const std::vector<RaceStageCarStep>& cars = first.steps[step];
        for (std::size_t a = 0; a < cars.size(); ++a)
            for (std::size_t b = 0; b < cars.size(); ++b)
            {
                // Ranks are published the step after the progress they follow.
                const std::vector<RaceStageCarStep>& before = first.steps[step - 1];
                if (before[a].progress > before[b].progress)
                {
                    ASSERT_LT(cars[a].rank, cars[b].rank) << "cars " << a << " and " << b << " at step " << step;
                    ++compared;
                }
            }
    }
    EXPECT_GT(compared, 0);
}

TEST_F(KorlanRaceStageTest, TheFirstCarHomeEndsTheRaceAndTheResultsLeadToTheFrontend)
{
    ASSERT_GE(first.overStep, 0);
    ASSERT_GE(first.frontendStep, first.overStep);
    // The first car past half distance in the finish area stops them all at once.
    const std::vector<RaceStageCarStep>& over = first.steps[static_cast<std::size_t>(first.overStep)];
    const std::vector<RaceStageCarStep>& before = first.steps[static_cast<std::size_t>(first.overStep) - 1];
    int leaders = 0;
    for (int car = 0; car < kRaceCars; ++car)
    {
        EXPECT_EQ(over[static_cast<std::size_t>(car)].raceState, kFinished);
        leaders += before[static_cast<std::size_t>(car)].progress > 0.5f ? 1 : 0;
    }
    EXPECT_GE(leaders, 1);
    // The results phase: 45 s of updates.
    EXPECT_GE(first.frontendStep - first.overStep, 1335);
    for (int car = 0; car < kRaceCars; ++car)
    {
        SCOPED_TRACE("car " + std::to_string(car));
        const std::size_t c = static_cast<std::size_t>(car);
        EXPECT_TRUE(first.finished[c]);
        EXPECT_TRUE(std::isfinite(first.times[c]));
        EXPECT_GT(first.times[c], 0.0f);
        EXPECT_GT(first.replaySamples[c], static_cast<std::size_t>(first.overStep - first.raceStartStep))
            << "the replay store holds the car's samples";
    }
}

TEST_F(KorlanRaceStageTest, TwoRunsFromOneGeneratorStateGiveTheSameResults)
{
    ASSERT_EQ(first.steps.size(), second.steps.size());
    for (int car = 0; car < kRaceCars; ++car)
    {
        const std::size_t c = static_cast<std::size_t>(car);
        EXPECT_EQ(first.ranks[c], second.ranks[c]) << car;
        // Bit for bit: the same build and inputs give the same floats.
        EXPECT_EQ(std::memcmp(&first.times[c], &second.times[c], sizeof(float)), 0)
            << car << ": " << first.times[c] << " and " << second.times[c];
    }
}
} // namespace
