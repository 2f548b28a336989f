#!/bin/sh
# The launcher and the installer together, on a registry store of the test's own:
# unregistered, the launcher starts the installer found in the current folder and
# ends; the installer registers the demo folder beside it; the next launcher runs
# the game there. Usage: Autosetup_test.sh <Ostrevin> <Autosetup>
set -u

ostrevin=$1
autosetup=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/korlan-autosetup.XXXXXX") || exit 1
export KORLAN_REGISTRY="$dir/registry.txt"
export XDG_RUNTIME_DIR="$dir/run"
export KORLAN_HEADLESS=1
# A wait for the installer only ends a hang: 300 s times the scale (CTest sets
# it from the build's KORLAN_TIMEOUT_SCALE), far above a loaded machine's need.
scale=${KORLAN_TIMEOUT_SCALE:-1}
trap 'rm -rf "$dir"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# A copy, not a link: the installer finds its demo folder beside its own program.
cp "$autosetup" "$dir/Autosetup" || fail "cannot copy the installer"
mkdir "$dir/demo"
printf '#!/bin/sh\npwd > "%s/game-folder.txt"\n' "$dir" > "$dir/game.sh"
chmod +x "$dir/game.sh"
printf '[SOFTWARE\\Tamsor\\Ostrevin]\nGameProgram=%s\n' "$dir/game.sh" > "$KORLAN_REGISTRY"

cd "$dir" || exit 1
"$ostrevin" > "$dir/launcher.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the launcher that started the installer gave $status: $(cat "$dir/launcher.out")"

# The launcher does not wait for the installer: wait for the store to name the folder.
tries=0
until grep -qx "InstDir=$dir/demo" "$KORLAN_REGISTRY"; do
    tries=$((tries + 1))
    [ "$tries" -le $((3000 * scale)) ] || fail "the installer registered nothing: $(cat "$KORLAN_REGISTRY")"
    sleep 0.1
done
grep -qx 'Language=English' "$KORLAN_REGISTRY" || fail "no language: $(cat "$KORLAN_REGISTRY")"

"$ostrevin" > "$dir/launcher.out" 2>&1
status=$?
[ "$status" -eq 0 ] || fail "the installed launcher gave $status: $(cat "$dir/launcher.out")"
[ "$(cat "$dir/game-folder.txt" 2>/dev/null)" = "$dir/demo" ] || fail "the game ran in [$(cat "$dir/game-folder.txt" 2>/dev/null)]"
