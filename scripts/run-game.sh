#!/usr/bin/env bash
# Installs what is missing, builds the game, its demo data, the launcher Ostrevin
# and the installer Autosetup, registers the data folder as the installation
# (Autosetup changes nothing when the store already names it) and starts the game
# through Ostrevin, which runs Korlan in that folder (in a window when there is a
# display, headless otherwise) until Ctrl-C. KORLAN_DATA_DIR names another folder
# holding the game's data folders ("DataGame/", "DataScene/", "DataGX/" or
# "data.vlt") to register and run instead. Arguments reach Korlan word for word.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

scripts/install-deps.sh

# At most 4 jobs by default: the machine may be shared. KORLAN_JOBS overrides.
jobs="${KORLAN_JOBS:-$(( $(nproc) < 4 ? $(nproc) : 4 ))}"
build="${KORLAN_BUILD_DIR:-build}"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j "$jobs" --target Korlan KorlanDemo Ostrevin Autosetup
exec scripts/start-game.sh "$build" "$@"
