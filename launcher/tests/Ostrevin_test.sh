#!/bin/sh
# Runs the real launcher against a registry store, a lock folder and a stand-in
# game of the test's own. Usage: Ostrevin_test.sh <Ostrevin> <case>
# Processes meet at named pipes, so nothing waits longer than it must: opening a
# pipe blocks until the other side opens it too.
set -u

ostrevin=$1
case_name=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/korlan-ostrevin.XXXXXX") || exit 1
export KORLAN_REGISTRY="$dir/registry.txt"
export XDG_RUNTIME_DIR="$dir/run"
# The game the default case starts stays off any screen the machine has.
export KORLAN_HEADLESS=1
# A wait for the game only ends a hang: 300 s times the scale (CTest sets it
# from the build's KORLAN_TIMEOUT_SCALE), far above a loaded machine's start.
scale=${KORLAN_TIMEOUT_SCALE:-1}
mkdir "$dir/install"
passed=0
first=
# A failed case may leave a holding game or installer behind: end those it started.
cleanup() {
    if [ "$passed" -ne 1 ]; then
        [ -n "$first" ] && kill "$first" 2>/dev/null
        [ -e "$dir/holding.pids" ] && kill $(cat "$dir/holding.pids") 2>/dev/null
    fi
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The stand-in game: appends its folder to folders.txt and a line of its
# arguments to runs.txt, and ends with $dir/exit-code (0 when missing). While
# $dir/hold exists it first says "running" on the pipe "ready" and waits for a
# line on the pipe "go".
cat > "$dir/game.sh" <<EOF
#!/bin/sh
pwd >> '$dir/folders.txt'
{ for a in "\$@"; do printf '[%s]' "\$a"; done; echo; } >> '$dir/runs.txt'
if [ -e '$dir/hold' ]; then
    echo \$\$ >> '$dir/holding.pids'
    echo running > '$dir/ready'
    read line < '$dir/go'
fi
exit \$(cat '$dir/exit-code' 2>/dev/null || echo 0)
EOF
chmod +x "$dir/game.sh"
mkfifo "$dir/ready" "$dir/go"

install_game() {
    cat > "$KORLAN_REGISTRY" <<EOF
[SOFTWARE\\Tamsor\\Korlan]
InstDir=$dir/install
[SOFTWARE\\Tamsor\\Ostrevin]
GameProgram=$1
EOF
}

runs() { [ -e "$dir/runs.txt" ] && wc -l < "$dir/runs.txt" | tr -d ' ' || echo 0; }

# Starts a launcher whose game holds; returns once the game is running.
start_holding_launcher() {
    touch "$dir/hold"
    "$ostrevin" > "$dir/first.out" 2>&1 &
    first=$!
    read line < "$dir/ready"
    rm "$dir/hold"
}

case "$case_name" in
second_instance)
    install_game "$dir/game.sh"
    start_holding_launcher
    output=$("$ostrevin" -host 2>&1)
    status=$?
    [ "$status" -eq 0 ] || fail "the second launcher ended with $status"
    expected="[message box] Korlan Error: Korlan is already running: Ostrevin was started a second time. [OK]"
    [ "$output" = "$expected" ] || fail "the second launcher did not say why it ended: $output"
    [ "$(runs)" -eq 1 ] || fail "the second launcher started the game"
    echo > "$dir/go"
    wait "$first"
    status=$?
    [ "$status" -eq 0 ] || fail "the first launcher ended with $status"
    [ ! -s "$dir/first.out" ] || fail "the first launcher wrote: $(cat "$dir/first.out")"
    ;;
lock_dies_with_a_killed_launcher)
    install_game "$dir/game.sh"
    start_holding_launcher
    kill -9 "$first"
    wait "$first"
    "$ostrevin" -again > "$dir/second.out" 2>&1
    status=$?
    echo > "$dir/go"  # the first game, left on its own
    [ "$status" -eq 0 ] || fail "after the kill the launcher ended with $status: $(cat "$dir/second.out")"
    [ "$(runs)" -eq 2 ] || fail "after the kill the launcher did not start the game"
    tail -n 1 "$dir/runs.txt" | grep -qx '\[-again\]' || fail "the game did not see the second launcher's arguments"
    ;;
lock_is_gone_after_the_first_ends)
    install_game "$dir/game.sh"
    "$ostrevin" || fail "the first launcher failed"
    "$ostrevin" || fail "the second launcher failed"
    [ "$(runs)" -eq 2 ] || fail "the game ran $(runs) times, not 2"
    ;;
game_runs_in_its_folder_with_the_arguments)
    install_game "$dir/game.sh"
    cd "$dir" || exit 1
    "$ostrevin" -name "Player One" '' '$HOME;ls' || fail "the launcher failed"
    [ "$(cat "$dir/runs.txt")" = '[-name][Player One][][$HOME;ls]' ] || fail "the game saw: $(cat "$dir/runs.txt")"
    folder=$(cat "$dir/folders.txt")
    [ "$folder" = "$(cd "$dir/install" && pwd -P)" ] || fail "the game ran in $folder"
    ;;
waits_for_the_game)
    # The game's exit code is chosen only once it runs: a launcher that did not wait could not know it.
    install_game "$dir/game.sh"
    start_holding_launcher
    echo 5 > "$dir/exit-code"
    echo > "$dir/go"
    wait "$first"
    status=$?
    [ "$status" -eq 5 ] || fail "the launcher ended with $status, not with its game's 5"
    ;;
default_game_beside_the_launcher)
    # No GameProgram: the Korlan built beside the launcher runs.
    cat > "$KORLAN_REGISTRY" <<EOF
[SOFTWARE\\Tamsor\\Korlan]
InstDir=$dir/install
EOF
    "$ostrevin" > "$dir/game.out" 2>&1 &
    first=$!
    # The game runs its loop until it is told to end: once it has started, end it as Ctrl-C would.
    # Polled every 0.2 s: a poll is two processes, and a sanitized game takes seconds to start.
    tries=0
    until grep -q "Resetting real-time" "$dir/game.out"; do
        tries=$((tries + 1))
        [ "$tries" -le $((1500 * scale)) ] || fail "the game did not start its loop: $(cat "$dir/game.out")"
        sleep 0.2
    done
    for child in $(pgrep -P "$first"); do
        kill -INT "$child"
    done
    wait "$first"
    status=$?
    [ "$status" -eq 0 ] || fail "the launcher ended with $status: $(cat "$dir/game.out")"
    grep -q "^Root \[$(cd "$dir/install" && pwd -P)" "$dir/game.out" || fail "the game wrote: $(cat "$dir/game.out")"
    ;;
game_exit_code_is_kept)
    install_game "$dir/game.sh"
    echo 3 > "$dir/exit-code"
    "$ostrevin"
    status=$?
    [ "$status" -eq 3 ] || fail "a game ending with 3 gave $status"
    ;;
game_that_cannot_start)
    install_game "$dir/install/missing"
    output=$("$ostrevin" 2>&1)
    status=$?
    [ "$status" -eq 127 ] || fail "a game that cannot start gave $status"
    [ "$output" = "Ostrevin: cannot start $dir/install/missing" ] || fail "the launcher wrote: $output"
    ;;
not_installed)
    cd "$dir" || exit 1
    output=$("$ostrevin" 2>&1)
    status=$?
    [ "$status" -eq 1 ] || fail "not installed gave $status"
    box="[message box] Korlan Error: Korlan has either not been installed, or is not installed properly. [OK]"
    [ "$output" = "$box" ] || fail "the launcher showed: $output"
    ;;
installer_starts_and_the_launcher_ends)
    # The installer can tell that it runs only after the launcher has ended, and
    # then waits to be let go: a launcher that waited for it would never end.
    cat > "$dir/Autosetup" <<EOF
#!/bin/sh
echo \$\$ >> '$dir/holding.pids'
echo "[\$*]" > '$dir/ready'
read line < '$dir/go'
EOF
    chmod +x "$dir/Autosetup"
    cd "$dir" || exit 1
    "$ostrevin" -host > "$dir/launcher.out" 2>&1
    status=$?
    [ "$status" -eq 0 ] || fail "starting the installer gave $status"
    [ ! -s "$dir/launcher.out" ] || fail "the launcher showed: $(cat "$dir/launcher.out")"
    read arguments < "$dir/ready"
    echo > "$dir/go"
    [ "$arguments" = "[]" ] || fail "the installer got arguments: $arguments"
    ;;
*)
    fail "no case $case_name"
    ;;
esac
passed=1
