#pragma once

// Helpers every workload shares: registration with the minimum as a statistic,
// deterministic generated inputs, and a heap meter for peak memory.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Registers a benchmark in milliseconds with min and median aggregates, its
// time given by the workload (SetIterationTime).
template <class Function, class... Args>
benchmark::internal::Benchmark* benchAddTimed(const std::string& name, Function&& function, Args&&... args)
{
    return benchmark::RegisterBenchmark(name.c_str(), std::forward<Function>(function), std::forward<Args>(args)...)
        ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
        ->Unit(benchmark::kMillisecond);
}

// Registers a benchmark measured in wall time with min and median aggregates.
template <class Function, class... Args>
benchmark::internal::Benchmark* benchAdd(const std::string& name, Function&& function, Args&&... args)
{
    return benchAddTimed(name, std::forward<Function>(function), std::forward<Args>(args)...)->UseRealTime();
}

// Ends the workload with the error and fails the whole run: the message goes
// to the error stream at once and the program exits with a failure at its end.
void benchFail(benchmark::State& state, const char* message);
// Whether any workload failed so far.
bool benchFailed();

// The world emptied as a scene load empties it, and no values set: every
// workload that ticks entities or reads values starts here, whatever ran
// before it in the process.
void benchEmptyWorld();

// A small fixed-seed generator, so every run parses the same bytes.
class benchRandom
{
public:
    explicit benchRandom(std::uint32_t seed) : m_state(seed) {}
    std::uint32_t next()
    {
        m_state = m_state * 1664525u + 1013904223u;
        return m_state >> 8;
    }
    std::uint32_t below(std::uint32_t limit) { return next() % limit; }

private:
    std::uint32_t m_state;
};

// Bytes in use through operator new and the peer's allocator hooks.
struct benchHeap
{
    static void add(std::size_t bytes);
    static void remove(std::size_t bytes);
    static void resetPeak();
    static std::size_t peak();
};

// A scene-shaped document of about the given size: placed eggs with their
// parameters, names from a few hundred models and classes, numbers as text.
std::string benchSceneXml(std::size_t bytes);
