#!/usr/bin/env bash
# Checks the library order of the includes, installs what is missing, builds
# every library and test with AddressSanitizer and UndefinedBehaviorSanitizer,
# and runs the whole suite through CTest (built by Clang; KORLAN_TEST_CC and
# KORLAN_TEST_CXX choose other compilers).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# An include that reaches up the library order fails the run before any build.
scripts/check-layering.sh
# The README stays a page, and every script and setting is named in it or a guide.
scripts/check-docs.sh

scripts/install-deps.sh

# At most 4 jobs by default: the machine may be shared. KORLAN_JOBS overrides.
jobs="${KORLAN_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
build="${KORLAN_TEST_BUILD_DIR:-build-tests}"
# The benchmark program is built (not run) when its packages are there.
bench=OFF
if dpkg-query -W -f='${Status}' libbenchmark-dev libpugixml-dev 2>/dev/null | grep -c "install ok installed" | grep -q 2; then
  bench=ON
fi
# Clang builds the sanitized tests in less than half of GCC's time; the game's
# own build (scripts/run-game.sh) stays with g++, so both compilers see the code.
cc="${KORLAN_TEST_CC:-clang}"
cxx="${KORLAN_TEST_CXX:-clang++}"
# The sanitizers' reports need only line tables, which cost a fraction of full
# debug information to write and to link; lld links the test programs faster.
debug_info=-g1
if "$cxx" --version | grep -q clang; then
  debug_info=-gline-tables-only
fi
# About sixty test programs of over 100 MB each: position-dependent programs
# carry no dynamic relocations, and their line tables are kept compressed,
# which takes a third off the build's size on disk.
link_flags="-fuse-ld=lld -no-pie -Wl,--compress-debug-sections=zlib"
needed_kb=$(( 4 * 1024 * 1024 ))
mkdir -p "$build"
free_kb=$(df -Pk "$build" | awk 'NR == 2 { print $4 }')
if [ "$free_kb" -lt "$needed_kb" ]; then
  echo "run-tests: only $(( free_kb / 1024 )) MB free beside $build; a whole build needs about 4 GB" >&2
fi
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_C_COMPILER="$cc" -DCMAKE_CXX_COMPILER="$cxx" \
  -DCMAKE_C_FLAGS_DEBUG="$debug_info" -DCMAKE_CXX_FLAGS_DEBUG="$debug_info" \
  -DCMAKE_EXE_LINKER_FLAGS="$link_flags" \
  -DKORLAN_TESTS=ON -DKORLAN_SANITIZE=ON -DKORLAN_BENCH="$bench"
if ! cmake --build "$build" -j "$jobs"; then
  # Jobs still running print after a failure; one job at a time puts the
  # failing step's own message last, with the disk and memory it had.
  df -h "$build" >&2 || true
  free -m >&2 || true
  cmake --build "$build" -j 1
  exit 1
fi
# FFmpeg's libraries are opened at run time, and their thread-local blocks
# are malloc'ed. This toolchain's leak checker takes a block that starts 16
# bytes into a page for one with a size header before it, reads the
# allocator's own header there, and scans a range at a garbage address: the
# leak check crashes now and then. Not following those blocks leaves it the
# heap, the stacks and static TLS, where ours live.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
ctest --test-dir "$build" --output-on-failure -j "$jobs"
