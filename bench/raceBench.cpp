// The demo data's race stages played as the game plays them, headless and
// without frames, on one core: on each stage the whole race of four computer
// cars from the stage's load until every car has finished (with the time of
// the stage's first load, which compiles its model), with its real-time factor (race
// time over wall time; the goal is 100 or more), and that of the racing part
// from lights out; and one full game step of
// eight computer cars racing on the first country's stage (input, physics with landscape and
// car collision, drivers, race rules, replay recording; the goal is 1 ms or
// less). No peer library: the figures stand against the goals.

#include "benchSupport.h"

#include "core/broker/enBroker.h"
#include "framework/app/wsMainLoop.h"
#include "game/race/data/gaBrokerKey.h"
#include "program/KorlanStageTable.h"
#include "program/tests/KorlanRaceRun.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace
{
constexpr std::int32_t kStageCars = 4;
constexpr std::int32_t kStepCars = 8;
constexpr std::int32_t kFinished = 3;
constexpr std::int32_t kRacing = 0;
constexpr int kMostSteps = 20000;
// The measured steps of eight cars start after 2 s of racing, at speed, and
// end well before the leader reaches the finish.
constexpr int kRacingLead = 60;
constexpr int kMeasuredSteps = 240;

KorlanRaceRun& raceRun()
{
    static KorlanRaceRun run;
    static const bool begun = [] {
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path() / ("korlan-race-bench-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        const bool made = run.begin(folder.string(), kStageCars, true);
        // Leave nothing behind in the temporary folder when the program ends.
        std::atexit([] {
            run.end();
            std::error_code error;
            const std::filesystem::path here = std::filesystem::current_path(error);
            std::filesystem::current_path(std::filesystem::temp_directory_path(), error);
            std::filesystem::remove_all(here, error);
        });
        return made;
    }();
    if (!begun)
        std::abort();
    return run;
}

std::int32_t raceState(std::int32_t car)
{
    return enBroker::instance().getInt(gaBrokerKey().make("Race/Car", car, "/RaceState"));
}

bool everyCar(std::int32_t cars, std::int32_t state)
{
    for (std::int32_t car = 0; car < cars; ++car)
        if (raceState(car) != state)
            return false;
    return true;
}

// The start and the race until every car has finished, from the stage's load
// (not timed); the racing part alone from lights out is timed apart too.
void wholeRace(benchmark::State& state, const char* stage)
{
    KorlanRaceRun& run = raceRun();
    // Its first load compiles the stage's model; later ones read the cache.
    const auto loading = std::chrono::steady_clock::now();
    run.restart(kStageCars, stage);
    const double firstLoad = std::chrono::duration<double>(std::chrono::steady_clock::now() - loading).count();
    double raceSeconds = 0.0;
    double racingSeconds = 0.0;
    double racingWall = 0.0;
    bool over = false;
    for (auto _ : state)
    {
        state.PauseTiming();
        run.restart(kStageCars, stage);
        state.ResumeTiming();
        int steps = 0;
        int racingSteps = 0;
        over = false;
        std::chrono::steady_clock::time_point lightsOut{};
        while (steps < kMostSteps && !over)
        {
            run.step();
            ++steps;
            // Timed from the end of the first racing step, counted from the next.
            if (lightsOut != std::chrono::steady_clock::time_point{})
                ++racingSteps;
            else if (everyCar(kStageCars, kRacing))
                lightsOut = std::chrono::steady_clock::now();
            over = everyCar(kStageCars, kFinished);
        }
        racingWall = std::chrono::duration<double>(std::chrono::steady_clock::now() - lightsOut).count();
        raceSeconds = steps * static_cast<double>(wsMainLoop::kStepSeconds);
        racingSeconds = racingSteps * static_cast<double>(wsMainLoop::kStepSeconds);
    }
    // Nothing of the race ticks in the workloads that run next.
    run.leave();
    if (!over)
        benchFail(state, "the race did not end");
    state.counters["first_load_s"] = firstLoad;
    state.counters["race_s"] = raceSeconds;
    state.counters["x_real_time"] = benchmark::Counter(raceSeconds, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["racing_x_real_time"] = racingWall > 0.0 ? racingSeconds / racingWall : 0.0;
}

// One game step of eight computer cars at speed on the winding road.
void eightCarStep(benchmark::State& state)
{
    KorlanRaceRun& run = raceRun();
    run.restart(kStepCars, korlanStageOfRace(0).scene);
    int racing = 0;
    for (int steps = 0; steps < kMostSteps && racing < kRacingLead; ++steps)
    {
        run.step();
        if (everyCar(kStepCars, kRacing))
            ++racing;
    }
    if (racing < kRacingLead)
    {
        run.leave();
        benchFail(state, "the eight cars never raced");
        return;
    }
    for (auto _ : state)
        run.step();
    const bool racingToTheEnd = everyCar(kStepCars, kRacing);
    run.leave();
    if (!racingToTheEnd)
        benchFail(state, "a car stopped racing while measured");
    state.counters["cars"] = kStepCars;
}

const bool registered = [] {
    for (const StageDescription& stage : korlanStages())
        benchAdd(std::string("race_stage_4_cars_whole_race_") + (std::string(stage.scene).substr(9)) + "/korlan",
                 wholeRace, stage.scene)
            ->Iterations(1)
            ->Repetitions(3);
    benchAdd("race_stage_8_cars_game_step/korlan", eightCarStep)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kMeasuredSteps)
        ->Repetitions(3);
    return true;
}();
} // namespace
