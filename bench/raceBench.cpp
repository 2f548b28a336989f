// The demo data's race stages played as the game plays them, headless and
// without frames, on one core: on each stage the whole race of four computer
// cars from the stage's load until every car has finished (with the time of
// the stage's first load, which compiles its model), with its real-time factor (race
// time over wall time; the goal is 400 or more), its wall time per car and
// simulated second, that of the racing part from lights out, and a checksum
// of where the race left the cars (the same figures for the same build and
// data; a faster build that computes the same race keeps it); the whole race
// of eight cars on the first country's stage; one full game step of
// eight computer cars racing on that stage (input, physics with landscape and
// car collision, drivers, race rules, replay recording; the goal is 150 us or
// less); and the processor time per car and simulated second of the racing
// part of four cars, beside TORCS's results-only race where it is installed.

#include "benchSupport.h"

#include "core/broker/enBroker.h"
#include "framework/app/wsMainLoop.h"
#include "game/race/data/gaBrokerKey.h"
#include "physics/vehicledata/gaVehicleOutputBroker.h"
#include "physics/vehicledata/gaVehicleOutputData.h"
#include "demo/stages/KorlanStageTable.h"
#include "program/tests/races/KorlanRaceRun.h"
#include "torcsRace.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{
constexpr std::int32_t kStageCars = 4;
constexpr std::int32_t kStepCars = 8;
constexpr std::int32_t kGridCars = 8;
constexpr std::int32_t kFinished = 3;
constexpr std::int32_t kRacing = 0;
constexpr int kMostSteps = 20000;
// The measured steps of eight cars start after 2 s of racing, at speed, and
// end well before the leader reaches the finish.
constexpr int kRacingLead = 60;
constexpr int kMeasuredSteps = 240;

std::filesystem::path benchFolder(const char* name)
{
    return std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
}

KorlanRaceRun& raceRun()
{
    static KorlanRaceRun run;
    static const bool begun = [] {
        const std::filesystem::path folder = benchFolder("korlan-race-bench-");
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

// The cars' race states, their keys interned once: a key built and
// interned after every step would be timed with the race.
class CarStates
{
public:
    explicit CarStates(std::int32_t cars)
    {
        gaBrokerKey key;
        for (std::int32_t car = 0; car < cars; ++car)
            m_keys.push_back(key.make("Race/Car", car, "/RaceState"));
    }

    bool every(std::int32_t state) const
    {
        enBroker& broker = enBroker::instance();
        return std::all_of(m_keys.begin(), m_keys.end(), [&](enName key) { return broker.getInt(key) == state; });
    }

private:
    std::vector<enName> m_keys;
};

// FNV-1a over where each car stands: the same race gives the same number.
std::uint32_t carPlaces(std::int32_t cars)
{
    std::uint32_t hash = 2166136261u;
    for (std::int32_t car = 0; car < cars; ++car)
    {
        const gaVehicleOutputData* output = gaVehicleOutputBroker::find(gaBrokerKey().make("Car", car));
        const float xyz[3] = {output ? output->values.position.x : 0.0f, output ? output->values.position.y : 0.0f,
                              output ? output->values.position.z : 0.0f};
        unsigned char bytes[sizeof xyz];
        std::memcpy(bytes, xyz, sizeof xyz);
        for (const unsigned char byte : bytes)
            hash = (hash ^ byte) * 16777619u;
    }
    return hash;
}

double processSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One race from the stage's load until every car has finished: the load is
// not timed; the racing part from lights out is measured apart.
struct RaceRun
{
    bool over = false;
    int steps = 0;
    int racingSteps = 0;
    double wall = 0.0;
    double racingWall = 0.0;
    double racingProcessor = 0.0;
    std::uint32_t places = 0;

    double raceSeconds() const { return steps * static_cast<double>(wsMainLoop::kStepSeconds); }
    double racingSeconds() const { return racingSteps * static_cast<double>(wsMainLoop::kStepSeconds); }
};

RaceRun runRace(std::int32_t cars)
{
    KorlanRaceRun& run = raceRun();
    RaceRun race;
    const CarStates states(cars);
    const auto begin = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lightsOut{};
    double processorAtLightsOut = 0.0;
    while (race.steps < kMostSteps && !race.over)
    {
        run.step();
        ++race.steps;
        // Timed from the end of the first racing step, counted from the next.
        if (lightsOut != std::chrono::steady_clock::time_point{})
            ++race.racingSteps;
        else if (states.every(kRacing))
        {
            lightsOut = std::chrono::steady_clock::now();
            processorAtLightsOut = processSeconds();
        }
        race.over = states.every(kFinished);
    }
    const auto end = std::chrono::steady_clock::now();
    race.wall = std::chrono::duration<double>(end - begin).count();
    race.racingWall = std::chrono::duration<double>(end - lightsOut).count();
    race.racingProcessor = processSeconds() - processorAtLightsOut;
    race.places = carPlaces(cars);
    return race;
}

// The start and the race until every car has finished, from the stage's load
// (not timed); the racing part alone from lights out is timed apart too.
void wholeRace(benchmark::State& state, const char* stage, std::int32_t cars)
{
    KorlanRaceRun& run = raceRun();
    // Its first load compiles the stage's model; later ones read the cache.
    const auto loading = std::chrono::steady_clock::now();
    run.restart(cars, stage);
    const double firstLoad = std::chrono::duration<double>(std::chrono::steady_clock::now() - loading).count();
    RaceRun race;
    for (auto _ : state)
    {
        state.PauseTiming();
        run.restart(cars, stage);
        state.ResumeTiming();
        race = runRace(cars);
    }
    // Nothing of the race ticks in the workloads that run next.
    run.leave();
    if (!race.over)
        benchFail(state, "the race did not end");
    state.counters["first_load_s"] = firstLoad;
    state.counters["race_s"] = race.raceSeconds();
    state.counters["x_real_time"] = benchmark::Counter(race.raceSeconds(), benchmark::Counter::kIsIterationInvariantRate);
    state.counters["ms_per_car_s"] = race.wall * 1000.0 / (race.raceSeconds() * cars);
    state.counters["racing_x_real_time"] = race.racingWall > 0.0 ? race.racingSeconds() / race.racingWall : 0.0;
    state.counters["places_fnv"] = static_cast<double>(race.places);
}

// One game step of eight computer cars at speed on the winding road.
void eightCarStep(benchmark::State& state)
{
    KorlanRaceRun& run = raceRun();
    run.restart(kStepCars, korlanStageOfRace(0).scene);
    const CarStates states(kStepCars);
    int racing = 0;
    for (int steps = 0; steps < kMostSteps && racing < kRacingLead; ++steps)
    {
        run.step();
        if (states.every(kRacing))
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
    const bool racingToTheEnd = states.every(kRacing);
    run.leave();
    if (!racingToTheEnd)
        benchFail(state, "a car stopped racing while measured");
    state.counters["cars"] = kStepCars;
}

// The processor time of the racing part of four cars on the first country's
// stage, per car and simulated second, as the iteration's time.
void korlanCarSecond(benchmark::State& state)
{
    KorlanRaceRun& run = raceRun();
    const char* stage = korlanStageOfRace(0).scene;
    bool over = true;
    for (auto _ : state)
    {
        run.restart(kStageCars, stage);
        const RaceRun race = runRace(kStageCars);
        over = over && race.over && race.racingSteps > 0;
        state.SetIterationTime(race.racingSteps > 0 ? race.racingProcessor / (race.racingSeconds() * kStageCars) : 0.0);
    }
    run.leave();
    if (!over)
        benchFail(state, "the race did not end");
}

// TORCS's three-lap race less its one-lap race, per car and simulated second.
void torcsCarSecond(benchmark::State& state)
{
    const std::filesystem::path folder = benchFolder("korlan-torcs-bench-");
    const torcsRace torcs(folder.string());
    torcsRaceResult one, three;
    std::string error;
    // Its first run in a fresh home folder copies its data there.
    bool ran = torcs.run(1, one, error);
    for (auto _ : state)
    {
        ran = ran && torcs.run(1, one, error) && torcs.run(3, three, error);
        const double simulated = three.simulatedSeconds - one.simulatedSeconds;
        state.SetIterationTime(ran && simulated > 0.0
                                   ? (three.cpuSeconds - one.cpuSeconds) / (simulated * torcsRace::kCars)
                                   : 0.0);
    }
    std::error_code removing;
    std::filesystem::remove_all(folder, removing);
    if (!ran)
        benchFail(state, error.c_str());
}

const bool registered = [] {
    for (const StageDescription& stage : korlanStages())
        benchAdd(std::string("race_stage_4_cars_whole_race_") + (std::string(stage.scene).substr(9)) + "/korlan",
                 wholeRace, stage.scene, kStageCars)
            ->Iterations(1)
            ->Repetitions(3);
    const char* gridStage = korlanStageOfRace(0).scene;
    benchAdd(std::string("race_stage_8_cars_whole_race_") + (std::string(gridStage).substr(9)) + "/korlan", wholeRace,
             gridStage, kGridCars)
        ->Iterations(1)
        ->Repetitions(3);
    benchAdd("race_stage_8_cars_game_step/korlan", eightCarStep)
        ->Unit(benchmark::kMicrosecond)
        ->Iterations(kMeasuredSteps)
        ->Repetitions(3);
    benchAddTimed("race_4_cars_processor_per_car_second/korlan", korlanCarSecond)
        ->UseManualTime()
        ->Iterations(1)
        ->Repetitions(3);
    if (torcsRace::program().empty())
        std::printf("race_4_cars_processor_per_car_second/peer:torcs skipped: TORCS is not installed "
                    "(Debian package torcs)\n");
    else
        benchAddTimed("race_4_cars_processor_per_car_second/peer:torcs", torcsCarSecond)
            ->UseManualTime()
            ->Iterations(1)
            ->Repetitions(3);
    return true;
}();
} // namespace
