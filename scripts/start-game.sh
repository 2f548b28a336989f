#!/usr/bin/env bash
# Registers the data folder as the installation and starts the game through the
# launcher. Usage: start-game.sh <build folder> [arguments for Korlan...]
# The data folder is KORLAN_DATA_DIR, else the build folder's "demo/"; Autosetup
# changes nothing when the registry store already names it. Ostrevin then runs
# Korlan in that folder with the arguments word for word, and ends as it ends.
set -euo pipefail
build="$(cd "$1" && pwd)"
shift
"$build/Autosetup" "${KORLAN_DATA_DIR:-$build/demo}"
exec "$build/Ostrevin" "$@"
