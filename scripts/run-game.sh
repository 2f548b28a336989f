#!/usr/bin/env bash
# Installs what is missing, builds the game and runs Korlan from the project
# folder (its data folders lie under the working directory).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/install-deps.sh

# At most 4 jobs by default: the machine may be shared. KORLAN_JOBS overrides.
jobs="${KORLAN_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
build="${KORLAN_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs" --target Korlan
exec "$build/Korlan" "$@"
