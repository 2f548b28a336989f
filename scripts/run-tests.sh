#!/usr/bin/env bash
# Checks the library order of the includes, installs what is missing, builds
# every library and test with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole suite through CTest.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# An include that reaches up the library order fails the run before any build.
scripts/check-layering.sh

scripts/install-deps.sh

# At most 4 jobs by default: the machine may be shared. KORLAN_JOBS overrides.
jobs="${KORLAN_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
build="${KORLAN_TEST_BUILD_DIR:-build-tests}"
# The benchmark program is built (not run) when its packages are there.
bench=OFF
if dpkg-query -W -f='${Status}' libbenchmark-dev libpugixml-dev 2>/dev/null | grep -c "install ok installed" | grep -q 2; then
  bench=ON
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORLAN_TESTS=ON -DKORLAN_SANITIZE=ON -DKORLAN_BENCH="$bench"
cmake --build "$build" -j "$jobs"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
