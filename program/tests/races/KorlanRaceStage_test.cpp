// A whole race on the demo data's stage, in this process and headless, as
// the game runs it: four computer-driven cars stand through the start,
// drive the winding road to the finish, the first one home ends the race,
// the results phase passes and the frontend is asked for. Run twice from
// the same generator state, the race gives the same times and ranks.

#include "program/tests/races/KorlanRaceRun.h"

#include "core/broker/enBroker.h"
#include "core/collision/enCollisionRegistry.h"
#include "core/collision/enCollisionServices.h"
#include "core/collision/enSegmentProbe.h"
#include "core/graphics/enCameraManager.h"
#include "framework/entities/AISimulateeTransform.h"
#include "framework/entities/enEntity.h"
#include "framework/entities/enEntityManager.h"
#include "framework/playback/enEngineVoice.h"
#include "framework/playback/enSoundManager.h"
#include "core/tests/enLogCapture.h"
#include "game/race/data/gaBrokerKey.h"
#include "game/race/data/gaRaceData.h"
#include "game/race/replay/gaReplayStore.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "demo/stages/KorlanRaceStage.h"
#include "demo/stages/KorlanStageShape.h"
#include "demo/stages/KorlanStageTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr int kRaceCars = 4;
// Every egg of the stage raced: more cars than the race set-up's four.
constexpr int kFullGridCars = 8;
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
// The cars' wheels (their radius in the default description) and the box of
// the car's model around the body's frame, its lowest corners the body's.
constexpr int kRaceStageWheels = 4;
constexpr float kRaceStageWheelRadius = 0.38f; // m
constexpr float kRaceStageBodyLow[3] = {-0.9f, 0.3f, -2.0f};
constexpr float kRaceStageBodyHigh[3] = {0.9f, 1.3f, 2.0f};
// How far a tyre or the body may dip into the ground.
constexpr float kRaceStageSinkTolerance = 0.05f; // m
// Straight down onto the road and the verges, the rays a wheel casts: from
// above the ground to below it, every metre along and half metre across.
constexpr float kRaceStageRayAbove = 0.5f; // m
constexpr float kRaceStageRayBelow = 1.0f; // m
constexpr float kRaceStageRayStepAlong = 1.0f; // m
// Off the ends of the road's sections: a ray lying exactly in the plane of a
// section's edge is another matter.
constexpr float kRaceStageRayStart = 0.25f; // m
constexpr float kRaceStageRayStepAcross = 0.5f; // m
constexpr float kRaceStageRayInset = 0.1f; // m, clear of the walls' faces
constexpr float kRaceStageGroundTolerance = 0.01f; // m
// The view follows car 0 from behind and above, blending in from farther.
constexpr float kRaceStageCameraReach = 15.0f; // m

struct RaceStageCarStep
{
    geF3v position;
    std::int32_t raceState = -1;
    std::int32_t limitState = 0;
    std::int32_t rank = 0;
    float progress = 0.0f;
    // Heights over the ground of the lowest rim point of any wheel and the
    // lowest corner of the body.
    float lowestWheel = 0.0f;
    float lowestBody = 0.0f;
};

// Where the race's one view stood, against car 0.
struct RaceStageView
{
    float distance = 0.0f;
    float height = 0.0f; // over car 0's body
};

// The cars' engine voices on the sound hub, as the sound manager serves them.
struct RaceStageEngines
{
    int voices = 0;
    int streamed = 0;          // made into engine streams by the sound manager
    float highestRevs = 0.0f;  // [0, 1]
};

RaceStageEngines raceStageEnginesNow()
{
    RaceStageEngines now;
    for (const enEngineVoice* voice : enSoundManager::instance().getVoices())
    {
        ++now.voices;
        now.streamed += voice->started && !voice->failed;
        now.highestRevs = std::max(now.highestRevs, voice->revs);
    }
    return now;
}

struct RaceStageTrace
{
    std::vector<std::vector<RaceStageCarStep>> steps; // per step, per car
    std::vector<RaceStageView> views;                 // per step
    std::vector<RaceStageEngines> engines;            // per step
    int raceStartStep = -1;  // the first step any car raced
    int overStep = -1;       // the first step every car was finished
    int frontendStep = -1;   // the step that asked for the frontend
    std::vector<bool> finished;
    std::vector<float> times;
    std::vector<std::int32_t> ranks;
    std::vector<std::size_t> replaySamples;
    // Rays down onto the road and verges that found no ground, or found it
    // at another height, of all cast.
    int groundMisses = 0;
    int groundRays = 0;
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

// The stage the race runs: the level sprint.
const KorlanStageShape& raceStageShape()
{
    static const KorlanStageShape shape(*findKorlanStage(KorlanRaceRun::kStage));
    return shape;
}

float raceStageGroundHeight()
{
    return raceStageShape().groundPoint(0.0f, 0.0f).y;
}

// The lowest point of a wheel's rim as drawn: its centre less the radius
// across its axle; not a number when a wheel is missing.
float raceStageLowestWheel(int car)
{
    float lowest = std::numeric_limits<float>::max();
    for (int w = 0; w < kRaceStageWheels; ++w)
    {
        const std::string name = "Car" + std::to_string(car) + "/Wheel" + std::to_string(w);
        const enEntity* wheel = enEntityManager::instance().findEntity(enName(name.c_str()));
        if (wheel == nullptr)
            return std::numeric_limits<float>::quiet_NaN();
        const geF44m& pose = raceStageBroker().getMatrix(AISimulateeTransform::physicsTransformKey(*wheel));
        const float axleUp = pose.m[0][1];
        const float reach = kRaceStageWheelRadius * std::sqrt(std::max(1.0f - axleUp * axleUp, 0.0f));
        lowest = std::min(lowest, pose.m[3][1] - reach);
    }
    return lowest - raceStageGroundHeight();
}

float raceStageLowestCorner(const geF44m& frame)
{
    float lowest = std::numeric_limits<float>::max();
    for (int corner = 0; corner < 8; ++corner)
    {
        float y = frame.m[3][1];
        for (int axis = 0; axis < 3; ++axis)
            y += ((corner >> axis) & 1 ? kRaceStageBodyHigh[axis] : kRaceStageBodyLow[axis]) * frame.m[axis][1];
        lowest = std::min(lowest, y);
    }
    return lowest - raceStageGroundHeight();
}

RaceStageCarStep raceStageCarNow(int car)
{
    RaceStageCarStep now;
    if (const gaVehicleOutputData* out = gaVehicleOutputBroker::find(gaBrokerKey().make("Car", car)))
    {
        now.position = out->values.position;
        now.lowestBody = raceStageLowestCorner(out->values.transform);
    }
    else
    {
        now.lowestBody = std::numeric_limits<float>::quiet_NaN(); // no car to measure
    }
    now.lowestWheel = raceStageLowestWheel(car);
    now.raceState = raceStageInt("/RaceState", car);
    now.limitState = raceStageInt("/LimitState", car);
    now.rank = raceStageInt("/Rank", car);
    now.progress = raceStageFloat("/Progress", car);
    return now;
}

bool raceStageFinite(const RaceStageCarStep& s)
{
    return std::isfinite(s.position.x) && std::isfinite(s.position.y) && std::isfinite(s.position.z) &&
           std::isfinite(s.progress) && std::isfinite(s.lowestWheel) && std::isfinite(s.lowestBody);
}

// Casts the rays down onto the stage's road and verges, as the wheels cast
// theirs, and counts those that miss the ground.
void raceStageCastGroundRays(RaceStageTrace& trace)
{
    enEntity* landscape = enEntityManager::instance().findEntity(enName("landscape"));
    const float reach = KorlanStageShape::kRoadHalfWidth + KorlanStageShape::kVergeWidth - kRaceStageRayInset;
    std::vector<enSegmentProbe> rays(1);
    for (float along = raceStageShape().firstAlong() + kRaceStageRayStart; along <= raceStageShape().lastAlong();
         along += kRaceStageRayStepAlong)
        for (float across = -reach; across <= reach; across += kRaceStageRayStepAcross)
        {
            const geF3v point = raceStageShape().groundPoint(along, across);
            rays[0] = enSegmentProbe();
            rays[0].start = point + geF3v(0.0f, kRaceStageRayAbove, 0.0f);
            rays[0].end = point - geF3v(0.0f, kRaceStageRayBelow, 0.0f);
            enCollisionServices::instance().getRegistry().querySegments(rays, landscape);
            ++trace.groundRays;
            if (!rays[0].hit || !(std::fabs(rays[0].hitPoint.y - point.y) < kRaceStageGroundTolerance))
                ++trace.groundMisses;
        }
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
        const geF3v eye = enCameraManager::instance().getCamera(0).current.position();
        trace.views.push_back({(eye - cars[0].position).length(), eye.y - cars[0].position.y});
        trace.engines.push_back(raceStageEnginesNow());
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
    raceStageCastGroundRays(trace);
    // The frontend takes over, as in the game.
    run.serveFiles();
    return trace;
}

// A race of the whole grid from the stage's load until every car is in the
// finished state (or the step limit): the step that happened and each car's
// state and progress there.
struct FullGridRace
{
    int overStep = -1;
    std::vector<RaceStageCarStep> atEnd;
    int leadersBefore = 0; // cars past half distance the step before the end
};

FullGridRace runFullGridRace(KorlanRaceRun& run)
{
    FullGridRace race;
    run.restart(kFullGridCars);
    std::vector<RaceStageCarStep> previous;
    for (int step = 0; step < kMostSteps && race.overStep < 0; ++step)
    {
        run.step();
        std::vector<RaceStageCarStep> cars;
        bool allFinished = true;
        for (int car = 0; car < kFullGridCars; ++car)
        {
            cars.push_back(raceStageCarNow(car));
            allFinished = allFinished && cars.back().raceState == kFinished;
        }
        if (allFinished)
        {
            race.overStep = step;
            for (const RaceStageCarStep& car : previous)
                race.leadersBefore += car.progress > 0.5f ? 1 : 0;
        }
        previous = cars;
        race.atEnd = std::move(cars);
    }
    run.leave();
    return race;
}

// Where each car was at a race's last step, for a race that never ended.
std::string raceStageWhereCarsWere(const std::vector<RaceStageCarStep>& last)
{
    std::string where;
    int car = 0;
    for (const RaceStageCarStep& s : last)
        where += " car " + std::to_string(car++) + " state " + std::to_string(s.raceState) + " progress " +
                 std::to_string(s.progress) + " at " + std::to_string(s.position.x) + ", " +
                 std::to_string(s.position.y) + ", " + std::to_string(s.position.z) + ";";
    return where;
}

std::string raceStageWhereCarsWere(const RaceStageTrace& trace)
{
    return trace.steps.empty() ? std::string() : raceStageWhereCarsWere(trace.steps.back());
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
        begun = KorlanRaceRun::runInTemporaryFolder("korlan-race-stage-", kRaceCars, [](KorlanRaceRun& run) {
            first = runRaceStageRace(run);
            second = runRaceStageRace(run);
            fullGrid = runFullGridRace(run);
        });
    }

    void SetUp() override { ASSERT_TRUE(begun) << "the demo data or the game's set-up failed"; }

    static bool begun;
    static RaceStageTrace first;
    static RaceStageTrace second;
    static FullGridRace fullGrid;
};

bool KorlanRaceStageTest::begun = false;
RaceStageTrace KorlanRaceStageTest::first;
RaceStageTrace KorlanRaceStageTest::second;
FullGridRace KorlanRaceStageTest::fullGrid;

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

// The demo's sound is on: every car's engine is streamed from the grid on,
// and revs up once the race runs.
TEST_F(KorlanRaceStageTest, EveryCarsEngineIsHeardAndRevsUpOnceRacing)
{
    ASSERT_GE(first.raceStartStep, 1);
    const std::size_t start = static_cast<std::size_t>(first.raceStartStep);
    ASSERT_GT(first.engines.size(), start + kFirstSecondsSteps);
    float gridRevs = 0.0f, raceRevs = 0.0f;
    for (std::size_t step = start / 2; step <= start + kFirstSecondsSteps; ++step)
    {
        SCOPED_TRACE(step);
        const RaceStageEngines& engines = first.engines[step];
        ASSERT_EQ(engines.voices, kRaceCars);
        ASSERT_EQ(engines.streamed, kRaceCars);
        float& highest = step < start ? gridRevs : raceRevs;
        highest = std::max(highest, engines.highestRevs);
    }
    EXPECT_GT(raceRevs, gridRevs + 0.2f) << "revving up once racing";
}

TEST_F(KorlanRaceStageTest, RaysDownOntoTheRoadAndVergesFindTheGround)
{
    ASSERT_GT(first.groundRays, 0);
    EXPECT_EQ(first.groundMisses, 0) << "of " << first.groundRays;
    EXPECT_EQ(second.groundMisses, 0) << "of " << second.groundRays;
}

// The body through the whole of both races, the stop after the finish
// included; the wheels from the start to the finish, through every curve
// and over the verges.
TEST_F(KorlanRaceStageTest, NoWheelOrBodySinksIntoTheGround)
{
    for (const RaceStageTrace* trace : {&first, &second})
    {
        ASSERT_GE(trace->overStep, 0) << "the race never ended:" << raceStageWhereCarsWere(*trace);
        for (std::size_t step = 0; step < trace->steps.size(); ++step)
            for (int car = 0; car < kRaceCars; ++car)
            {
                const RaceStageCarStep& s = trace->steps[step][static_cast<std::size_t>(car)];
                ASSERT_GE(s.lowestBody, -kRaceStageSinkTolerance) << "car " << car << " at step " << step;
                // After the finish too, where the stopped cars brake hard and slide.
                ASSERT_GE(s.lowestWheel, -kRaceStageSinkTolerance) << "car " << car << " at step " << step;
            }
    }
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

TEST_F(KorlanRaceStageTest, TheViewFollowsCarZeroFromAboveThroughTheRace)
{
    ASSERT_GE(first.raceStartStep, 0);
    ASSERT_GT(first.overStep, first.raceStartStep);
    for (int step = first.raceStartStep; step < first.overStep; ++step)
    {
        const RaceStageView& view = first.views[static_cast<std::size_t>(step)];
        ASSERT_LT(view.distance, kRaceStageCameraReach) << "at step " << step;
        ASSERT_GT(view.height, 0.0f) << "at step " << step;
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

TEST_F(KorlanRaceStageTest, TheFirstCarHomeStopsEveryCarOfAFullGrid)
{
    const std::string where = raceStageWhereCarsWere(fullGrid.atEnd);
    ASSERT_GE(fullGrid.overStep, 0) << "the race never ended:" << where;
    EXPECT_GE(fullGrid.leadersBefore, 1) << "ended before any car reached the finish:" << where;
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

// A stage's scene saved under another stage's name: the same bytes, over an
// older copy; a scene that is not there copies nothing.
TEST(KorlanDemoSceneCopy, ASceneIsSavedWholeUnderTheOtherName)
{
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("korlan-scene-copy-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "DataScene/RaceTest");
    const std::string folder = root.string() + "/";
    const std::string scene = "<Scene>\r\n<EggLists/>\r\n</Scene>\r\n";
    ASSERT_TRUE(writeDemoFile(folder + "DataScene/RaceTest/Sprint.xml", scene.data(), scene.size()));
    const std::string older = "<Scene>an older and longer copy of another stage</Scene>";
    ASSERT_TRUE(writeDemoFile(folder + "DataScene/RaceTest/France1.xml", older.data(), older.size()));
    const auto read = [&](const char* name) {
        std::ifstream in(root / "DataScene/RaceTest" / name, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };

    EXPECT_TRUE(copyDemoScene(folder, "RaceTest/Sprint", "RaceTest/France1"));
    EXPECT_EQ(read("France1.xml"), scene);
    EXPECT_TRUE(copyDemoScene(folder, "RaceTest/Sprint", "RaceTest/Greece1"));
    EXPECT_EQ(read("Greece1.xml"), scene);

    EXPECT_FALSE(copyDemoScene(folder, "RaceTest/Missing", "RaceTest/Italy1"));
    EXPECT_FALSE(std::filesystem::exists(root / "DataScene/RaceTest/Italy1.xml"));
    std::filesystem::remove_all(root);
}

// The area the stage's land and flow grids are laid over holds every section
// of every stage's road, and each of its four sides touches one.
TEST(KorlanStageShapeArea, EachStagesAreaIsTheBoxOfItsRoad)
{
    for (const StageDescription& stage : korlanStages())
    {
        SCOPED_TRACE(stage.scene);
        const KorlanStageShape shape(stage);
        const StageArea& area = shape.area();
        bool touches[4] = {};
        for (const StageSection& section : shape.sections())
        {
            const geF3v& at = section.centre;
            ASSERT_TRUE(at.x >= area.minX && at.x <= area.maxX && at.z >= area.minZ && at.z <= area.maxZ)
                << "the section at " << section.along << " m lies outside";
            touches[0] = touches[0] || at.x == area.minX;
            touches[1] = touches[1] || at.x == area.maxX;
            touches[2] = touches[2] || at.z == area.minZ;
            touches[3] = touches[3] || at.z == area.maxZ;
        }
        EXPECT_TRUE(touches[0] && touches[1] && touches[2] && touches[3]);
        EXPECT_LT(area.minZ, area.maxZ) << "a stage runs some way";
    }
}
} // namespace
