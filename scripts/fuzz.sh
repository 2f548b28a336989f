#!/usr/bin/env bash
# Builds every libFuzzer target (a library's fuzz/<name>_fuzz.cpp, built as
# korlan_fuzz_<name>) in a fuzzing build (Clang, RelWithDebInfo as the
# README's fuzzing command, AddressSanitizer and UndefinedBehaviorSanitizer,
# coverage in every library) and fuzzes each in turn, a run a person can leave:
#   scripts/fuzz.sh [seconds per target, default 60] [name filter, a grep pattern]
# Each target starts from the seeds the game's own writers make (written by
# the target into build-fuzz/findings/<target>/seeds), its checked-in
# regressions (fuzz/regressions/<name>/) and what earlier runs kept in
# build-fuzz/findings/<target>/corpus. Inputs may grow to twice the largest
# seed (at least 4096 bytes); an input that runs longer than KORLAN_FUZZ_HANG
# seconds (10) is a hang. A finding does not stop the run: the target goes on
# fuzzing until its time is up, then the next target runs, and every finding
# (crash-*, leak-*, timeout-*, oom-* files) is listed at the end.
# It installs nothing: scripts/install-deps.sh (or scripts/run-tests.sh) does.
set -uo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-60}"
filter="${2:-.}"
jobs="${KORLAN_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
build="${KORLAN_FUZZ_BUILD_DIR:-build-fuzz}"
hang="${KORLAN_FUZZ_HANG:-10}"
min_length=4096

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DKORLAN_TESTS=OFF -DKORLAN_SANITIZE=ON -DKORLAN_FUZZ=ON -DKORLAN_BENCH=OFF \
  >/dev/null || exit 1
# Absolute: a target may work in a folder of its own while an input runs,
# and a finding is written from there.
build="$(cd "$build" && pwd)"
targets="$(ninja -C "$build" -t targets all | sed -n 's/^\(korlan_fuzz_[A-Za-z0-9_]*\): .*/\1/p' | grep -e "$filter" || true)"
if [ -z "$targets" ]; then
  echo "no fuzz targets match \"$filter\"" >&2
  exit 1
fi
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets || exit 1
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The checked-in regressions of a target, or nothing.
regressions_of() {
  local name="${1#korlan_fuzz_}"
  find . -path ./build\* -prune -o -type d -path "*/fuzz/regressions/$name" -print | head -n 1
}

# The largest file in the folders, in bytes.
largest_in() {
  find "$@" -type f -printf '%s\n' 2>/dev/null | sort -n | tail -n 1
}

for target in $targets; do
  findings="$build/findings/$target"
  mkdir -p "$findings/corpus" "$findings/seeds"
  regressions="$(regressions_of "$target")"
  # Writes the seeds (and runs them once) before the length is chosen.
  KORLAN_FUZZ_SEEDS="$findings/seeds" "$build/$target" -runs=0 -timeout="$hang" \
    -artifact_prefix="$findings/" "$findings/seeds" >/dev/null 2>&1
  largest="$(largest_in "$findings/seeds" ${regressions:+"$regressions"})"
  max_length=$(( ${largest:-0} * 2 ))
  [ "$max_length" -lt "$min_length" ] && max_length=$min_length
  echo "== $target ($seconds s, inputs up to $max_length bytes)"
  # Fork mode keeps fuzzing past a crash, a leak, a hang or an overuse of memory.
  "$build/$target" -fork=1 -ignore_crashes=1 -ignore_timeouts=1 -ignore_ooms=1 \
    -max_total_time="$seconds" -max_len="$max_length" -timeout="$hang" -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" "$findings/corpus" "$findings/seeds" ${regressions:+"$regressions"} \
    >"$findings/log.txt" 2>&1
  tail -n 2 "$findings/log.txt"
done

echo "== findings"
found="$(find "$build/findings" -maxdepth 2 -type f \( -name 'crash-*' -o -name 'leak-*' -o -name 'timeout-*' \
  -o -name 'oom-*' -o -name 'slow-unit-*' \) | sort)"
if [ -z "$found" ]; then
  echo "none"
  exit 0
fi
echo "$found"
echo "(each target's log is build-fuzz/findings/<target>/log.txt; replay one with: <target> <file>)"
exit 2
