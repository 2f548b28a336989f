#!/usr/bin/env bash
# Installs what is missing (the benchmark packages included), builds the
# benchmark program in Release and runs it: each workload's engine time beside
# its peer library's, measured in one run with the repetitions interleaved,
# then a table of minimum and median with their ratios. Arguments go to the
# program (for example --benchmark_filter=xml).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/install-deps.sh --bench

# At most 4 jobs by default: the machine may be shared. KORLAN_JOBS overrides.
jobs="${KORLAN_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
build="${KORLAN_BENCH_BUILD_DIR:-build-bench}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORLAN_BENCH=ON
cmake --build "$build" -j "$jobs" --target korlan_bench
exec "$build/bench/korlan_bench" --benchmark_report_aggregates_only=true "$@"
