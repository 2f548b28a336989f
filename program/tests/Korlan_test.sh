#!/bin/sh
# Runs the real game headless in an empty folder with a registry of the test's
# own, and ends it as a user would. Usage: Korlan_test.sh <Korlan> <case>
set -u

korlan=$1
case_name=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/korlan-game.XXXXXX") || exit 1
export KORLAN_REGISTRY="$dir/registry.txt"
game=
cleanup() {
    [ -n "$game" ] && kill -9 "$game" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -e "$dir/log.txt" ] && sed 's/^/  log: /' "$dir/log.txt" >&2
    exit 1
}

# Waits up to 20 s for a line in the game's log.
wait_for_log() {
    tries=0
    until grep -qF "$1" "$dir/log.txt" 2>/dev/null; do
        tries=$((tries + 1))
        [ "$tries" -le 2000 ] || fail "no '$1' in the log"
        kill -0 "$game" 2>/dev/null || fail "the game ended before '$1'"
        sleep 0.01
    done
}

# The log holds the lines in this order.
expect_in_order() {
    previous=0
    for line in "$@"; do
        at=$(grep -nF -m 1 "$line" "$dir/log.txt" | cut -d: -f1)
        [ -n "$at" ] || fail "no '$line' in the log"
        [ "$at" -gt "$previous" ] || fail "'$line' came too early"
        previous=$at
    done
}

# Starts the game, lets it run its loop, sends the signal and expects a normal end.
run_until() {
    cd "$dir" || exit 1
    "$korlan" "$@" > "$dir/out.txt" 2> "$dir/log.txt" &
    game=$!
    wait_for_log "Resetting real-time"
    kill "-$signal" "$game"
    wait "$game"
    status=$?
    game=
    [ "$status" -eq 0 ] || fail "the game ended with $status after SIG$signal"
    [ ! -s "$dir/out.txt" ] || fail "the game wrote to standard output: $(cat "$dir/out.txt")"
}

case "$case_name" in
stops_on_terminate)
    signal=TERM
    run_until -host
    expect_in_order "Root [" "devCfg:: settings..." "Resetting real-time"
    ;;
stops_on_interrupt)
    signal=INT
    run_until
    expect_in_order "Root [" "devCfg:: settings..." "Resetting real-time"
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
exit 0
