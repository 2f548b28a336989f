#!/usr/bin/env bash
# Installs what is missing (the benchmark packages included), builds the
# benchmark program in Release, optimised with a profile of its race rows, and
# runs it: each workload's engine time beside its peer library's, measured in
# one run with the repetitions interleaved, then a table of minimum and median
# with their ratios. Arguments go to the program (for example
# --benchmark_filter=xml).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/install-deps.sh --bench

# At most 4 jobs by default: the machine may be shared. KORLAN_JOBS overrides.
jobs="${KORLAN_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
build="${KORLAN_BENCH_BUILD_DIR:-build-bench}"
release=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DKORLAN_BENCH=ON)

# The measured build is optimised with a profile of the race rows, taken by an
# instrumented build in "$build-train" (KORLAN_BENCH_PGO=0: a plain Release
# build). The rows are trained again only when that program changed.
if [[ "${KORLAN_BENCH_PGO:-1}" != 0 ]]; then
  train="$build-train"
  profile="$build-profile"
  [[ "$profile" = /* ]] || profile="$root/$profile"
  cmake -S . -B "$train" "${release[@]}" -DKORLAN_PGO=GENERATE -DKORLAN_PGO_DIR="$profile"
  cmake --build "$train" -j "$jobs" --target korlan_bench
  trainer="$(sha256sum "$train/bench/korlan_bench" | cut -d' ' -f1)"
  if [[ "$(cat "$profile/trained-by" 2>/dev/null)" != "$trainer" ]]; then
    echo "Training the race rows for the optimised build (about a minute)..."
    rm -rf "$profile"
    mkdir -p "$profile"
    "$train/bench/korlan_bench" --benchmark_filter=race_stage --benchmark_repetitions=1 > "$profile/training.log"
    echo "$trainer" > "$profile/trained-by"
    # Ninja does not see the profile: a new one rebuilds everything.
    if [[ -f "$build/build.ninja" ]]; then
      cmake --build "$build" --target clean
    fi
  fi
  cmake -S . -B "$build" "${release[@]}" -DKORLAN_PGO=USE -DKORLAN_PGO_DIR="$profile"
else
  cmake -S . -B "$build" "${release[@]}" -DKORLAN_PGO=OFF
fi
cmake --build "$build" -j "$jobs" --target korlan_bench
exec "$build/bench/korlan_bench" --benchmark_report_aggregates_only=true "$@"
