/*
 * Collects the minimum and median of each benchmark while the console reporter prints as usual,
 * then prints one line per workload with engine and peer side by side. ReportRuns() fills the map
 * of times by benchmark name, and printTable() pairs the entries by their suffixes, so it belongs
 * after all runs.
 */
#include "benchTable.h"

#include <cstdio>

namespace
{
constexpr const char* kEngineSuffix = "/korlan";
constexpr const char* kPeerMark = "/peer:";

double nanoseconds(const benchmark::BenchmarkReporter::Run& run)
{
    // The adjusted time is in the run's own unit. For 2.5 ms the factor is 1e9 / 1e3, giving
    // 2500000 ns.
    return run.GetAdjustedRealTime() * benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
           benchmark::GetTimeUnitMultiplier(run.time_unit);
}

void printTime(double ns)
{
    if (ns >= 1e6)
        std::printf(" %10.2f ms", ns / 1e6);
    else if (ns >= 1e3)
        std::printf(" %10.2f us", ns / 1e3);
    else
        std::printf(" %10.1f ns", ns);
}
}

void benchTable::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
    {
        // Aggregates come only from repeated runs; single repetitions are not tabulated.
        if (run.run_type != Run::RT_Aggregate)
            continue;
        Times& times = m_times[run.run_name.function_name];
        if (run.aggregate_name == "min")
            times.minimum = nanoseconds(run);
        else if (run.aggregate_name == "median")
            times.median = nanoseconds(run);
    }
}

void benchTable::printTable() const
{
    std::printf("\n%-44s %13s %13s %13s %13s %8s %8s\n", "workload", "korlan min", "korlan median", "peer min",
                "peer median", "min x", "median x");
    for (const auto& [name, engine] : m_times)
    {
        const std::size_t cut = name.rfind(kEngineSuffix);
        // The suffix must end the name: in "parse/korlan" it is found at 5, and 5 + 7 is the full
        // length of 12.
        if (cut == std::string::npos || cut + std::char_traits<char>::length(kEngineSuffix) != name.size())
            continue;
        const std::string workload = name.substr(0, cut);
        // Names are sorted, so the first one not below the prefix is a peer of this workload if
        // there is one. With several peers, only the first by name is shown.
        const auto peer = m_times.lower_bound(workload + kPeerMark);
        const bool paired = peer != m_times.end() && peer->first.starts_with(workload + kPeerMark);
        std::printf("%-44s", workload.c_str());
        printTime(engine.minimum);
        printTime(engine.median);
        if (paired)
        {
            printTime(peer->second.minimum);
            printTime(peer->second.median);
            // Engine time over peer time: 3 ms against 6 ms prints 0.50, so below 1 the engine is
            // faster.
            std::printf(" %8.2f %8.2f   (%s)", engine.minimum / peer->second.minimum,
                        engine.median / peer->second.median,
                        peer->first.substr(workload.size() + std::char_traits<char>::length(kPeerMark)).c_str());
        }
        std::printf("\n");
    }
}
