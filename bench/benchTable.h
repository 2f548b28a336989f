#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>

// Collects the minimum and median of every benchmark's repetitions and prints
// them as one table: each workload's engine time beside its peer's, with the
// ratio. Benchmarks pair by name: "<workload>/korlan" against "<workload>/peer:<library>".
class benchTable : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override;
    void printTable() const;

private:
    struct Times
    {
        double minimum = 0.0; // ns per iteration
        double median = 0.0;
    };

    std::map<std::string, Times> m_times; // by run name without the aggregate
};
