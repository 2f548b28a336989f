// A model compiled in the same process, before the game's set-up and again
// between two races, changes nothing of the race: every car comes home with
// the times and ranks of the same race run in a process that compiled
// nothing. Nor does a race left for other work: nothing of it ticks there,
// and the next race is the race alone again. (A compile once made the graphics root before the game installed
// its resource maker, and the race ran with no models: no ground, no end.)

#include "program/tests/races/KorlanRaceRun.h"

#include "core/broker/enBroker.h"
#include "core/tests/enLogCapture.h"
#include "game/race/data/gaBrokerKey.h"
#include "framework/entities/enEntityManager.h"
#include "game/race/data/gaRaceData.h"
#include "render/frame/wsDxGraphics.h"
#include "render/model/wsDxModel.h"
#include "tools/optimiser/moOptimiser.h"
#include "tools/optimiser/tests/moTerrainModel.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include <sys/wait.h>
#include <unistd.h>

namespace
{
constexpr int kCompiledCars = 4;
constexpr int kCompileMostSteps = 6000;
constexpr std::int32_t kCompiledFinished = 3;
// A small textured ground with a few walls: quick, and it reaches every
// stage of the compile, the textures' registration among them.
constexpr int kCompiledTerrainTriangles = 200;
constexpr std::uint32_t kCompiledTerrainSeed = 1;
constexpr int kCompiledTerrainBoxes = 10;
// Past the start lights: the computer drivers are racing.
constexpr int kStepsBeforeLeaving = 200;
// Other work's entity ticks after a race was left, with the values cleared.
constexpr int kForeignTicks = 30;

struct RaceOutcome
{
    bool over = false; // every car finished
    int steps = 0;
    std::array<float, kCompiledCars> times{};
    std::array<std::int32_t, kCompiledCars> ranks{};
    bool missingProfile = false;
};

std::int32_t compiledRaceInt(const char* word, int car)
{
    return enBroker::instance().getInt(gaBrokerKey().make("Race/Car", car, word));
}

bool everyCarFinished()
{
    for (int car = 0; car < kCompiledCars; ++car)
        if (compiledRaceInt("/RaceState", car) != kCompiledFinished)
            return false;
    return true;
}

// From the stage's load until every car has finished.
RaceOutcome raceToTheEnd(KorlanRaceRun& run)
{
    RaceOutcome outcome;
    enLogCapture log;
    run.restart(kCompiledCars);
    while (outcome.steps < kCompileMostSteps && !outcome.over)
    {
        run.step();
        ++outcome.steps;
        outcome.over = everyCarFinished();
    }
    gaRaceData& race = gaRaceData::instance();
    for (int car = 0; car < kCompiledCars; ++car)
    {
        const std::size_t c = static_cast<std::size_t>(car);
        outcome.times[c] = race.getCarTime(car);
        outcome.ranks[c] = compiledRaceInt("/Rank", car);
    }
    outcome.missingProfile = log.text().find("gaIContDriverParams Not Avaliable") != std::string::npos;
    return outcome;
}

void compileTerrain()
{
    enLogCapture quiet;
    const std::unique_ptr<moModel> terrain =
        moTerrainModel::make(kCompiledTerrainTriangles, kCompiledTerrainSeed, kCompiledTerrainBoxes);
    const std::unique_ptr<wsDxModel> model = moOptimiser().optimise(*terrain);
    ASSERT_NE(model, nullptr);
}

bool noEntityLeft()
{
    const enEntityManager& manager = enEntityManager::instance();
    for (int list = 0; list < enEntityManager::kTickPriorityCount; ++list)
        if (!manager.getTickList(list).isEmpty())
            return false;
    return manager.getMakeList().isEmpty() && manager.getKillList().isEmpty();
}

// Leaves a race while the cars race, then ticks entities as another
// workload of the process would, after clearing the values the race read.
void otherWorkAfterLeaving(KorlanRaceRun& run, bool& emptied, bool& quiet)
{
    run.restart(kCompiledCars);
    for (int step = 0; step < kStepsBeforeLeaving; ++step)
        run.step();
    run.leave();
    emptied = noEntityLeft();
    enLogCapture log;
    enBroker::instance().clear();
    for (int tick = 0; tick < kForeignTicks; ++tick)
        enEntityManager::instance().tick();
    quiet = log.text().empty();
}

// The race alone, in a child process forked before this one has made
// anything: its outcome comes back through a pipe.
bool raceAloneInAChild(RaceOutcome& alone)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        ::close(ends[0]);
        RaceOutcome outcome;
        const bool begun = KorlanRaceRun::runInTemporaryFolder("korlan-race-alone-", kCompiledCars,
                                                              [&](KorlanRaceRun& run) { outcome = raceToTheEnd(run); });
        const bool written =
            begun && ::write(ends[1], &outcome, sizeof outcome) == static_cast<ssize_t>(sizeof outcome);
        ::_exit(written ? 0 : 1);
    }
    ::close(ends[1]);
    const bool read = ::read(ends[0], &alone, sizeof alone) == static_cast<ssize_t>(sizeof alone);
    ::close(ends[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

class KorlanRaceAfterCompileTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        aloneRan = raceAloneInAChild(alone);
        compileTerrain();
        compileMadeTheRoot = wsDxGraphics::existing() != nullptr;
        begun = KorlanRaceRun::runInTemporaryFolder("korlan-race-compiled-", kCompiledCars, [](KorlanRaceRun& run) {
            afterEarlyCompile = raceToTheEnd(run);
            compileTerrain();
            afterCompileBetween = raceToTheEnd(run);
            otherWorkAfterLeaving(run, leftNoEntity, leftQuiet);
            afterLeftRace = raceToTheEnd(run);
        });
    }

    void SetUp() override
    {
        ASSERT_TRUE(aloneRan) << "the race alone did not run in its process";
        ASSERT_TRUE(begun) << "the demo data or the game's set-up failed";
        ASSERT_TRUE(alone.over) << "the race alone did not end";
    }

    static void expectAsAlone(const RaceOutcome& outcome)
    {
        EXPECT_TRUE(outcome.over) << "the race did not end in " << outcome.steps << " steps";
        EXPECT_FALSE(outcome.missingProfile);
        EXPECT_EQ(outcome.steps, alone.steps);
        for (int car = 0; car < kCompiledCars; ++car)
        {
            SCOPED_TRACE("car " + std::to_string(car));
            const std::size_t c = static_cast<std::size_t>(car);
            EXPECT_EQ(outcome.ranks[c], alone.ranks[c]);
            // Bit for bit: the same build and inputs give the same floats.
            EXPECT_EQ(std::memcmp(&outcome.times[c], &alone.times[c], sizeof(float)), 0)
                << outcome.times[c] << " against " << alone.times[c];
        }
    }

    static bool aloneRan;
    static bool compileMadeTheRoot;
    static bool begun;
    static RaceOutcome alone;
    static RaceOutcome afterEarlyCompile;
    static RaceOutcome afterCompileBetween;
    static bool leftNoEntity;
    static bool leftQuiet;
    static RaceOutcome afterLeftRace;
};

bool KorlanRaceAfterCompileTest::aloneRan = false;
bool KorlanRaceAfterCompileTest::compileMadeTheRoot = false;
bool KorlanRaceAfterCompileTest::begun = false;
RaceOutcome KorlanRaceAfterCompileTest::alone;
RaceOutcome KorlanRaceAfterCompileTest::afterEarlyCompile;
RaceOutcome KorlanRaceAfterCompileTest::afterCompileBetween;
bool KorlanRaceAfterCompileTest::leftNoEntity = false;
bool KorlanRaceAfterCompileTest::leftQuiet = false;
RaceOutcome KorlanRaceAfterCompileTest::afterLeftRace;

TEST_F(KorlanRaceAfterCompileTest, ACompileBeforeTheGamesSetUpLeavesTheRaceAsAlone)
{
    // What made the race fail: the compile makes the graphics root before
    // the set-up installs the resource maker.
    EXPECT_TRUE(compileMadeTheRoot);
    expectAsAlone(afterEarlyCompile);
}

TEST_F(KorlanRaceAfterCompileTest, ACompileBetweenTwoRacesLeavesTheNextRaceAsAlone)
{
    expectAsAlone(afterCompileBetween);
}

TEST_F(KorlanRaceAfterCompileTest, ALeftRaceTicksNothingInOtherWorkAndTheNextRaceIsAsAlone)
{
    // Its computer drivers, still ticking with the values cleared, logged a
    // missing profile on every tick.
    EXPECT_TRUE(leftNoEntity) << "an entity of the race outlived its leaving";
    EXPECT_TRUE(leftQuiet) << "the other work's ticks logged";
    expectAsAlone(afterLeftRace);
}
} // namespace
