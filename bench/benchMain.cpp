// Runs every workload with its repetitions interleaved at random, so the
// engine and its peer see the same machine state, then prints the table.

#include "benchTable.h"

#include "core/text/enLog.h"

#include <algorithm>
#include <vector>

namespace
{
constexpr int kDefaultRepetitions = 7;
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
    benchTable table;
    benchmark::RunSpecifiedBenchmarks(&table);
    table.printTable();
    benchmark::Shutdown();
    return 0;
}
