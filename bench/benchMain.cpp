// Runs every workload with its repetitions interleaved at random, so the
// engine and its peer see the same machine state, then prints the table.

#include "benchSupport.h"
#include "benchTable.h"

#include "core/text/enLog.h"

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <vector>

namespace
{
// Enough that a burst of the neighbours moves the median of one side alone
// only when it lasts about half the run.
constexpr int kDefaultRepetitions = 15;
// The largest block the allocator takes from its heap rather than mapping
// alone (its own ceiling), and how much free memory it keeps at the top.
constexpr int kMapThreshold = 32 << 20;
constexpr int kTrimThreshold = 1 << 30;

// Memory a repetition frees stays with the process for the next, for each
// library alike. Otherwise every repetition of a large workload maps fresh
// pages, and what a page fault costs depends on the host (ten times more on
// some virtual machines than on others), which would then decide the ratios.
void keepFreedMemory()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, kMapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}
}

int main(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    std::string repetitions = "--benchmark_repetitions=" + std::to_string(kDefaultRepetitions);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    const bool hasRepetitions = std::any_of(args.begin(), args.end(), [](const char* arg) {
        return std::string(arg).starts_with("--benchmark_repetitions");
    });
    if (!hasRepetitions)
        args.insert(args.begin() + 1, repetitions.data());
    args.insert(args.begin() + 1, interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;

    enLog::setSink(nullptr);
    keepFreedMemory();
    benchTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    table.printTable();
    benchmark::Shutdown();
    // One failed workload fails the run, whatever the other figures say.
    if (benchFailed())
    {
        std::fprintf(stderr, "korlan_bench: a workload failed (see FAILED above)\n");
        return 1;
    }
    return 0;
}
