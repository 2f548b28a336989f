#!/usr/bin/env bash
# Builds every libFuzzer target (a library's fuzz/<name>_fuzz.cpp, built as
# korlan_fuzz_<name>) with Clang, AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs each for a while.
#   scripts/fuzz.sh [seconds per target, default 60] [name filter, a grep pattern]
# Findings are written as crash-* files into build-fuzz/findings/<target>/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
seconds="${1:-60}"
filter="${2:-.}"
jobs="${KORLAN_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
build="${KORLAN_FUZZ_BUILD_DIR:-build-fuzz}"

cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DKORLAN_TESTS=OFF -DKORLAN_SANITIZE=ON -DKORLAN_FUZZ=ON -DKORLAN_BENCH=OFF >/dev/null
# Absolute: a target may work in a folder of its own while an input runs,
# and a finding is written from there.
build="$(cd "$build" && pwd)"
targets="$(ninja -C "$build" -t targets all | sed -n 's/^\(korlan_fuzz_[A-Za-z0-9_]*\): .*/\1/p' | grep -e "$filter" || true)"
if [ -z "$targets" ]; then
  echo "no fuzz targets match \"$filter\"" >&2
  exit 1
fi
# shellcheck disable=SC2086
cmake --build "$build" -j "$jobs" --target $targets
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in $targets; do
  findings="$build/findings/$target"
  mkdir -p "$findings/corpus"
  echo "== $target ($seconds s)"
  "$build/$target" -max_total_time="$seconds" -artifact_prefix="$findings/" "$findings/corpus"
done
