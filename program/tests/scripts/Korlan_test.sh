#!/bin/bash
# Runs the real game in an empty folder with a registry of the test's own, and
# ends it as a user would: headless, or on an X server of the test's own.
# The waits poll by the shell's own means (bash: its read with a time-out, its
# clock, its pattern match), since a process started at every poll cost more
# than the game's own steps.
# Usage: Korlan_test.sh <Korlan> <case>
set -u

korlan=$1
case_name=$2
root=$(cd "$(dirname "$0")/../../.." && pwd)
dir=$(mktemp -d "${TMPDIR:-/tmp}/korlan-game.XXXXXX") || exit 1
export KORLAN_REGISTRY="$dir/registry.txt"
# The device trace is written only by the headless device, and no window may
# show on whatever display the machine has: the display cases unset it.
export KORLAN_HEADLESS=1
# The game writes the steps it has run into this file after every step: the
# waits below judge by them, so a busy machine, which runs the same steps in
# more seconds, changes no verdict.
export KORLAN_STEP_TRACE="$dir/steps.txt"
# A frame a step, the rest of each step waited out: the game otherwise draws
# as often as it can, and the checks need no more frames than steps.
export KORLAN_FRAMES_PER_STEP=1
# The cases that only watch a scene play out in real time (a race, the title)
# run the game's clock this many times faster: the same steps, as fast as the
# machine runs them.
fast_clock_rate=8
# The clock only guards against a hang: a wait fails when the game has run no
# step for this many seconds (a scene's first load compiles its models before
# the first step), times the scale (CTest sets it from the build's
# KORLAN_TIMEOUT_SCALE).
scale=${KORLAN_TIMEOUT_SCALE:-1}
stall_seconds=300
game=
xvfb=
cleanup() {
    [ -n "$game" ] && kill -9 "$game" 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -e "$dir/log.txt" ] && sed 's/^/  log: /' "$dir/log.txt" >&2
    exit 1
}

# Seconds between two polls of a wait: the game's steps, not the clock, judge
# what it waits for, so a longer pause only adds latency.
poll_seconds=0.2
# A pipe no one writes: a read from it with a time-out is a pause without a process.
mkfifo "$dir/pause" || exit 1
exec {pause_fd}<> "$dir/pause"

# Usage: pause <seconds>
pause() {
    read -r -t "$1" -u "$pause_fd" _
}

# The steps the game has run since it started (0 before its first), into
# $steps: read by the shell itself, since a wait reads it at every poll.
read_steps() {
    steps=
    [ -r "$dir/steps.txt" ] && read -r steps < "$dir/steps.txt"
    case $steps in
    '' | *[!0-9]*) steps=0 ;;
    esac
}

# A wait begins: what it waits for must come within wait_steps (600, 20 s of
# game time) of the game's steps from now.
begin_wait() {
    read_steps
    first_step=$steps
    last_step=$first_step
    last_step_seen=$EPOCHSECONDS
}

# One poll of a wait that has not seen what it waits for: fails once the game
# has run its steps without it, or has run no step for stall_seconds.
# Usage: poll_wait <what is awaited>
poll_wait() {
    read_steps
    [ $((steps - first_step)) -le "${wait_steps:-600}" ] || fail "no $1 within ${wait_steps:-600} steps of the game"
    if [ "$steps" != "$last_step" ]; then
        last_step=$steps
        last_step_seen=$EPOCHSECONDS
    else
        [ $((EPOCHSECONDS - last_step_seen)) -le $((stall_seconds * scale)) ] ||
            fail "no $1: the game ran no step for $((stall_seconds * scale)) s"
    fi
    pause "${poll_seconds}"
}

# The game's log as far as the waits have read it, into $log_text: each poll
# reads on from where the last one stopped.
# Usage: watch_log, before each start of the game: the log is emptied first,
# so no line of an earlier run is read as this one's.
watch_log() {
    [ -n "${log_fd:-}" ] && exec {log_fd}<&-
    : > "$dir/log.txt"
    exec {log_fd}< "$dir/log.txt"
    log_text=
}

read_log() {
    local line read_now=
    while IFS= read -r -u "$log_fd" line; do
        read_now+=$line$'\n'
    done
    # A line the game has only begun: the rest comes with the next read.
    log_text+=$read_now$line
}

# The log holds the text.
log_holds() {
    read_log
    [[ $log_text == *"$1"* ]]
}

# How often the log holds the text, into $times.
count_in_log() {
    read_log
    local rest=${log_text//"$1"/}
    times=$(((${#log_text} - ${#rest}) / ${#1}))
}

# The demo data's sprint set into the folder: the suite's copy (CTest names
# its folder in KORLAN_TEST_DEMO_DATA) without the caches compiled in it, the
# very files the writer writes; else written by the writer given.
# Usage: write_demo_data <KorlanDemoData> <folder>
write_demo_data() {
    suite=${KORLAN_TEST_DEMO_DATA:-}/sprint
    if [ -n "${KORLAN_TEST_DEMO_DATA:-}" ] && [ -d "$suite" ]; then
        mkdir -p "$2" &&
            (cd "$suite" && tar cf - --exclude='*.dx' --exclude='*.dxb' --exclude='*.dxt' .) | (cd "$2" && tar xf -)
    else
        "$1" "$2" --sprint-only
    fi
}

# At least n steps have run since the count given.
# Usage: stepped_past <count> <n>
stepped_past() {
    read_steps
    [ $((steps - $1)) -ge "$2" ]
}

# Waits, while the game runs, until the command succeeds (see begin_wait and poll_wait).
# Usage: wait_while_running <what is awaited> <command...>
wait_while_running() {
    awaited=$1
    shift
    begin_wait
    until "$@"; do
        kill -0 "$game" 2>/dev/null || fail "the game ended before $awaited"
        poll_wait "$awaited"
    done
}

# Waits for a line in the game's log.
wait_for_log() {
    wait_while_running "'$1' in the log" log_holds "$1"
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
    rm -f "$dir/steps.txt"
    watch_log
    "$korlan" "$@" > "$dir/out.txt" 2> "$dir/log.txt" &
    game=$!
    wait_for_log "${wait_until:-Resetting real-time}"
    ${while_running:-true}
    kill "-$signal" "$game"
    wait "$game"
    status=$?
    game=
    [ "$status" -eq 0 ] || fail "the game ended with $status after SIG$signal"
    # The one line the game itself prints: a new device buffer's block and buffer counts.
    ! grep -qv '^e=[0-9]*, b=[0-9]*$' "$dir/out.txt" || fail "the game wrote to standard output: $(cat "$dir/out.txt")"
}

# Starts the game and waits (as wait_while_running does) for it to end by itself with the status.
# Usage: run_to_its_end <status> <arguments...>
run_to_its_end() {
    expected=$1
    shift
    cd "$dir" || exit 1
    rm -f "$dir/steps.txt"
    watch_log
    "$korlan" "$@" > "$dir/out.txt" 2> "$dir/log.txt" &
    game=$!
    begin_wait
    while kill -0 "$game" 2>/dev/null; do
        poll_wait "the game's end by itself"
    done
    wait "$game"
    status=$?
    game=
    [ "$status" -eq "$expected" ] || fail "the game ended with $status, not $expected"
}

# At least n frames presented in the device trace.
presented() {
    [ "$(grep -c '^Present()' "$dir/trace.txt" 2>/dev/null)" -ge "$1" ]
}

# Each of the last n complete frames of the trace clears to opaque black
# with depth 1, begins the scene, sets up the view and the 2D screen (when
# the second argument is "scene"), ends the scene and presents. The first
# frame is never one of them: the device's and the scene's set-up calls come
# before its scene begins.
expect_frames() {
    awk -v wanted="$1" -v scene="$2" '
        { frame[count] = frame[count] $0 "\n" }
        /^Present\(\)$/ { count++ }
        END {
            if (count - 1 < wanted) { print "only " count - 1 " frames after the first"; exit 1 }
            for (i = count - wanted; i < count; i++) {
                f = frame[i]
                clear = index(f, "Clear(0x3, 0xff000000, 1, 0)\n")
                begin = index(f, "BeginScene()\n")
                view = index(f, "SetTransform(2)\n")
                screen = index(f, "SetRenderState(27, 1)\n")
                end = index(f, "EndScene()\n")
                present = index(f, "Present()\n")
                drawn = scene != "scene" || (begin < view && begin < screen && view < end && screen < end)
                if (!(clear && clear < begin && begin < end && end < present && drawn)) {
                    printf "frame %d:\n%s", i, f
                    exit 1
                }
            }
        }' "$dir/trace.txt" >&2 || fail "a frame misses a step of the frame"
}

# Starts an X server of the test's own (screen 1024x768x24) and points DISPLAY at it.
start_display() {
    command -v Xvfb > /dev/null 2>&1 || fail "Xvfb is missing (install the xvfb package)"
    command -v xwininfo > /dev/null 2>&1 || fail "xwininfo is missing (install the x11-utils package)"
    Xvfb -displayfd 5 -screen 0 1024x768x24 -nolisten tcp 5> "$dir/display" 2> "$dir/xvfb.txt" &
    xvfb=$!
    started=$EPOCHSECONDS
    number=
    until [[ $number =~ ^[0-9]+$ ]]; do
        [ $((EPOCHSECONDS - started)) -le $((stall_seconds * scale)) ] || fail "Xvfb did not report its display"
        kill -0 "$xvfb" 2>/dev/null || fail "Xvfb ended: $(cat "$dir/xvfb.txt")"
        pause 0.02
        read -r number < "$dir/display"
    done
    DISPLAY=":$number"
    export DISPLAY
    # The demo's sound is on: it plays into a driver that keeps time like a
    # sound card and is heard by no one, unless a case picks another.
    SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
    export SDL_AUDIODRIVER
}

# The X server's top-level windows, one a line: id, "name", geometry.
windows_shown() {
    xwininfo -root -children | grep '^ *0x'
}

# Each of the last n complete frames draws the label's glyph after the 2D
# states: a texture on stage 0, then one triangle-list draw of one triangle
# per glyph triangle (the letter is one texture piece: two triangles).
expect_glyphs() {
    awk -v wanted="$1" '
        { frame[count] = frame[count] $0 "\n" }
        /^Present\(\)$/ { count++ }
        END {
            if (count < wanted) { print "only " count " frames"; exit 1 }
            for (i = count - wanted; i < count; i++) {
                rest = frame[i]
                states = index(rest, "SetRenderState(27, 1)\n")
                if (!states) { printf "frame %d has no 2D states:\n%s", i, frame[i]; exit 1 }
                rest = substr(rest, states)
                texture = match(rest, /SetTexture\(0, #[0-9]+\)\n/)
                draws = gsub(/DrawPrimitive\(4, [0-9]+, 1\)\n/, "&", rest)
                first = match(rest, /DrawPrimitive\(4, [0-9]+, 1\)\n/)
                if (!texture || draws != 2 || first < texture) {
                    printf "frame %d does not draw the glyph:\n%s", i, frame[i]
                    exit 1
                }
            }
        }' "$dir/trace.txt" >&2 || fail "the label's glyph is not drawn"
}

# A 640 x 480 binary PPM capture: "P6", the size, 255, then red, green and blue bytes.
capture_size=$((15 + 640 * 480 * 3))

# Each named pixel of the capture is within 6/255 of its red, green and blue.
# Usage: expect_pixels <file> (<name> <x> <y> "<red> <green> <blue>")...
expect_pixels() {
    picture=$1
    shift
    [ "$(head -c 15 "$picture")" = "$(printf 'P6\n640 480\n255\n')" ] || fail "the capture is no 640 x 480 picture"
    while [ $# -ge 4 ]; do
        seen=$(od -An -tu1 -j $((15 + ($3 * 640 + $2) * 3)) -N3 "$picture" | tr -s ' ' | sed 's/^ //')
        echo "$seen $4" | awk '{ for (i = 1; i <= 3; i++) { d = $i - $(i + 3); if (d < -6 || d > 6) exit 1 } }' ||
            fail "the $1 at ($2, $3) shows $seen, not $4"
        shift 4
    done
}

# The calls of a trace from its first BeginScene to its 12th Present.
first_frames() {
    awk '/^BeginScene\(\)$/ { begun = 1 } begun { print } begun && /^Present\(\)$/ && ++presents == 12 { exit }' "$1"
}

# A game file whose start scene is Test, and the scene Test: one egg whose
# boot behaviour asks for the frontend scene once it runs.
write_game_data() {
    mkdir -p "$dir/DataGame" "$dir/DataScene"
    cat > "$dir/DataGame/Game.xml" <<'XML'
<Game>
  <Broker>
    <Value Name="Scene/StartScene" Type="String" Value="Test"/>
    <Value Name="Menues/Enabled" Type="Bool" Value="True"/>
  </Broker>
</Game>
XML
    identity='Row0="1.00 0.00 0.00 0.00" Row1="0.00 1.00 0.00 0.00"'
    identity="$identity"' Row2="0.00 0.00 1.00 0.00" Row3="0.00 0.00 0.00 1.00"'
    cat > "$dir/DataScene/Test.xml" <<XML
<Scene>
  <EggLists_Version4>
    <List Name="Boot">
      <Egg Name="Booter">
        <Value Name="Use en2d" Type="Bool" Value="False"/>
        <Value Name="Freezable" Type="Bool" Value="False"/>
        <Value Name="Hitable" Type="Bool" Value="False"/>
        <Value Name="Draw Priority" Type="Int" Value="3"/>
        <Value Name="Tick Priority" Type="Int" Value="3"/>
        <Value Name="Egg Group" Type="Int" Value="0"/>
        <Value Name="en3d Model Name" Type="String" Value="Null"/>
        <Value Name="en3d Matrix" Type="Matrix" $identity/>
        <Value Name="en3d Draw 2D" Type="Bool" Value="False"/>
        <Value Name="en3d Interpolated" Type="Bool" Value="False"/>
        <Value Name="en3d Visible" Type="Bool" Value="False"/>
        <Value Name="en3d ZBuffered" Type="Bool" Value="False"/>
        <Value Name="en2d Model Name" Type="String" Value="Null"/>
        <Value Name="en2d Matrix" Type="Matrix" $identity/>
        <Value Name="en2d FileType" Type="Int" Value="0"/>
        <Value Name="en2d Image Bank Index" Type="Int" Value="0"/>
        <Value Name="en2d Draw 2D" Type="Bool" Value="False"/>
        <Value Name="en2d Interpolated" Type="Bool" Value="False"/>
        <Value Name="en2d Visible" Type="Bool" Value="False"/>
        <Value Name="en2d ZBuffered" Type="Bool" Value="False"/>
        <Value Name="en2d 2dGlobal" Type="Bool" Value="False"/>
        <AI_List>
          <AI No="0"><Value Name="AI Name" Type="String" Value="gaKorlanBootAI"/></AI>
          <AI No="1"><Value Name="AI Name" Type="String" Value="Null"/></AI>
          <AI No="2"><Value Name="AI Name" Type="String" Value="Null"/></AI>
          <AI No="3"><Value Name="AI Name" Type="String" Value="Null"/></AI>
        </AI_List>
      </Egg>
    </List>
  </EggLists_Version4>
  <MarkerLists/>
</Scene>
XML
}

case "$case_name" in
stops_on_terminate)
    # "-host" starts the frontend scene, which must be there: a start scene
    # that cannot be loaded ends the game by itself.
    write_game_data
    cp "$dir/DataScene/Test.xml" "$dir/DataScene/Frontend.xml"
    signal=TERM
    run_until -host
    expect_in_order "Root [" "devCfg:: settings..." "Resetting real-time"
    ;;
stops_on_interrupt)
    signal=INT
    run_until
    expect_in_order "Root [" "devCfg:: settings..." "Resetting real-time"
    ;;
start_scene_from_the_game_file)
    # Game file, world reset, start scene, hatching and the entity tick: the
    # boot behaviour's request for the missing frontend scene is the proof.
    write_game_data
    signal=TERM
    wait_until="DataScene/Frontend.xml"
    run_until
    expect_in_order "Root [" "devCfg:: settings..." "Resetting real-time" "'DataScene/Frontend.xml' does not exist"
    ! grep -qF "DataGame/Game.xml' does not exist" "$dir/log.txt" || fail "the game file was not read"
    ! grep -qF "DataScene/Test.xml' does not exist" "$dir/log.txt" || fail "the start scene was not read"
    ;;
command_line_picks_the_scene)
    # The named scene is the one asked for; missing, it ends the game.
    write_game_data
    run_to_its_end 2 -loadscene Other
    expect_in_order "Resetting real-time" "'DataScene/Other.xml' does not exist" \
        "Error box: Cannot load 'DataScene/Other.xml': the file does not exist."
    ! grep -qF "DataScene/Frontend.xml" "$dir/log.txt" || fail "the game file's start scene was loaded"
    ;;
ends_on_a_start_scene_it_cannot_load)
    # Missing, cut short, and a game file cut short: each tells the player in
    # the error box, and the game ends with status 2 instead of a black window.
    write_game_data
    run_to_its_end 2 -loadscene RaceTest/Nowhere
    expect_in_order "Error box: Cannot load 'DataScene/RaceTest/Nowhere.xml': the file does not exist." \
        "The game will now end."
    head -c 300 "$dir/DataScene/Test.xml" > "$dir/DataScene/Cut.xml"
    run_to_its_end 2 -loadscene Cut
    expect_in_order "Error box: Cannot load 'DataScene/Cut.xml': its text is cut short or damaged."
    head -c 60 "$dir/DataGame/Game.xml" > "$dir/DataGame/Cut.xml"
    mv "$dir/DataGame/Cut.xml" "$dir/DataGame/Game.xml"
    run_to_its_end 2
    expect_in_order "Error box: Cannot load 'DataGame/Game.xml': its text is cut short or damaged."
    write_game_data
    run_to_its_end 2 -loadscene ../Outside
    expect_in_order "Error box: Cannot load '../Outside': the name is not a scene's name."
    # A switch without its value is refused with a message, and the game
    # starts as without it: the game file's start scene, which boots the frontend.
    write_game_data
    signal=TERM
    wait_until="DataScene/Frontend.xml"
    run_until -loadscene
    expect_in_order "Korlan: -loadscene needs a value after it; it is ignored" "Resetting real-time" \
        "'DataScene/Frontend.xml' does not exist"
    ;;
installs_the_flow_loader)
    # Set-up makes the drivers' flow loader, so no absent notice names it, and
    # the scene loads reset the world with it installed.
    write_game_data
    signal=TERM
    wait_until="DataScene/Frontend.xml"
    run_until
    expect_in_order "Resetting real-time" "'DataScene/Frontend.xml' does not exist"
    ! grep -qF "enFlowLoader: absent" "$dir/log.txt" || fail "the flow loader was not installed"
    ;;
registers_the_race_tools)
    # The graphers, test behaviours, edit controllers and simple vehicle
    # behaviours are built: the world reset names none of them as missing
    # (it names every class it cannot make, so none at all now).
    write_game_data
    signal=TERM
    wait_until="DataScene/Frontend.xml"
    run_until
    grep -qF "Resetting real-time" "$dir/log.txt" || fail "no world reset"
    for name in gaVehicleAiSimple gaFlowAiSimple gaGeneralGrapher gaJoySteerResponseGrapher \
        gaLateralStiffnessGrapher gaTestSwitchesAi gaTestTexturesAi EditControllergaRacePaceNoteAI \
        EditControllergaRaceSplitTimeAI EditControllergaRacePostFirstSplitTimeAI; do
        ! grep -qF "class $name is not built" "$dir/log.txt" || fail "$name is reported as not built"
    done
    ! grep -qF "is not built - not registered" "$dir/log.txt" ||
        fail "a class is reported as not built: $(grep -F "is not built - not registered" "$dir/log.txt" | head -3)"
    ;;
reads_the_race_table_at_start)
    # The game file RaceTable is read at start: the record between two good
    # ones that leaves the scene folder, and the one with a car outside the
    # roster, are logged and skipped; the good ones are not.
    write_game_data
    race() {
        printf '<Value Name="RaceTable/Race%s/%s" Type="%s" Value="%s"/>\n' "$1" "$2" "$3" "$4"
    }
    {
        echo '<Game><Broker>'
        race 25 Scene String RaceTest/France1
        race 26 Scene String ../x
        race 27 Scene String RaceTest/France1
        race 28 Scene String RaceTest/France1
        race 28 PlayerCar Int 99
        race 29 Scene String RaceTest/Italy2
        echo '</Broker></Game>'
    } > "$dir/DataGame/RaceTable.xml"
    signal=TERM
    wait_until="DataScene/Frontend.xml"
    run_until
    expect_in_order "gaRaceTableFile: skipped record Race26 - its scene name" \
        "gaRaceTableFile: skipped record Race28 - it names a car outside the roster" "Resetting real-time"
    for good in 25 27 29; do
        ! grep -qF "skipped record Race$good " "$dir/log.txt" || fail "the good record $good was skipped"
    done
    ;;
compiles_a_model_once_and_caches_it)
    # A scene entity names a source model: the first run compiles it and
    # writes its cache, the second loads the cache without compiling.
    mkdir -p "$dir/DataScene" "$dir/DataGX/Props" || exit 1
    cp "$root/program/tests/testdata/DataScene/ModelFixture.xml" "$dir/DataScene/" || exit 1
    sh "$root/program/tests/tools/make_gxm.sh" "$dir/DataGX/Props/Box.gxm" || exit 1
    # The source is older than any cache written now.
    touch -d '2000-01-01 00:00:00' "$dir/DataGX/Props/Box.gxm"
    signal=TERM
    wait_until="Loaded cached model: ["
    run_until -loadscene ModelFixture
    expect_in_order "Making dx model for moModel named : [props\\box]" "Saved cached model: [" \
        "Loaded cached model: ["
    # The cache takes the case the game gives its name, in the existing folders.
    cache="$dir/DataGX/Props/box.dx"
    [ -s "$cache" ] || fail "no cache was written: $(ls "$dir/DataGX/Props")"
    cp "$cache" "$dir/first.dx"
    run_until -loadscene ModelFixture
    ! grep -qF "Making dx model" "$dir/log.txt" || fail "the model was compiled again"
    cmp -s "$cache" "$dir/first.dx" || fail "the cache was written again"
    ;;
draws_the_fixture_scene)
    # The scene holds a camera holder and a 2D label, the letter A of the
    # bank Fonts/Label; the device trace shows what each frame sent.
    mkdir -p "$dir/DataScene" "$dir/DataGX/Fonts" || exit 1
    cp "$root/program/tests/testdata/DataScene/RenderFixture.xml" "$dir/DataScene/" || exit 1
    sh "$root/program/tests/tools/make_gxi.sh" "$dir/DataGX/Fonts/Label.gxp" 8 8 255 255 255 255 || exit 1
    printf 'A 0\r\n' > "$dir/DataGX/Fonts/Label.map"
    export KORLAN_D3D_TRACE="$dir/trace.txt"
    cd "$dir" || exit 1
    watch_log
    "$korlan" -loadscene RenderFixture > "$dir/out.txt" 2> "$dir/log.txt" &
    game=$!
    wait_for_log "Resetting real-time"
    wait_while_running "13 frames presented" presented 13
    kill -TERM "$game"
    wait "$game"
    status=$?
    game=
    [ "$status" -eq 0 ] || fail "the game ended with $status"
    [ ! -s "$dir/out.txt" ] || fail "the game wrote to standard output: $(cat "$dir/out.txt")"
    ! grep -qF "DataScene/RenderFixture.xml' does not exist" "$dir/log.txt" || fail "the scene was not read"
    expect_frames 12 frames
    expect_frames 5 scene
    expect_in_order "Hardware was informed that scene [DataScene/RenderFixture.xml] has been loaded" \
        "Saved cached image bank: [" "Loaded cached image bank: [" "Loaded cached DX texture: [fonts\\label_000_000]"
    expect_glyphs 5
    ;;
fills_the_race_seams)
    # A label of localised text 202 and the car sounds of one car: with the
    # race's texts and race data installed, neither seam says it is absent.
    write_game_data
    cat > "$dir/DataGame/Game.xml" <<'XML'
<Game>
  <Broker>
    <Value Name="Race/NumCars" Type="Int" Value="1"/>
  </Broker>
</Game>
XML
    cp "$root/program/tests/testdata/DataScene/SeamFixture.xml" "$dir/DataScene/" || exit 1
    export KORLAN_D3D_TRACE="$dir/trace.txt"
    signal=TERM
    wait_until="Hardware was informed that scene [DataScene/SeamFixture.xml] has been loaded"
    five_frames() {
        wait_while_running "5 frames presented" presented 5
    }
    while_running=five_frames
    run_until -loadscene SeamFixture
    ! grep -qF "DataScene/SeamFixture.xml' does not exist" "$dir/log.txt" || fail "the scene was not read"
    for absent in "enUILocalTexts: no localised texts installed" "gaRaceCarQuery: no race data" \
                  "gaLocal: absent - the language is not applied"; do
        ! grep -qF "$absent" "$dir/log.txt" || fail "the game logged '$absent'"
    done
    ;;
shows_its_windows_on_a_display)
    # The main window with its menu bar, the render window and the debug window,
    # each an X window of its own at the game's sizes, gone when the game ends.
    start_display
    unset KORLAN_HEADLESS
    write_game_data
    three_windows() {
        [ "$(windows_shown | grep -c '"Korlan\|"Debug"')" -ge 3 ]
    }
    record_windows() {
        wait_while_running "the main, render and debug windows" three_windows
        windows_shown > "$dir/windows.txt"
    }
    signal=TERM
    wait_until="DataScene/Frontend.xml"
    while_running=record_windows
    run_until
    grep -qF '"Debug":' "$dir/windows.txt" || fail "no debug window: $(cat "$dir/windows.txt")"
    grep -q ' 800x670+' "$dir/windows.txt" || fail "no main window of 800x650 with its menu bar: $(cat "$dir/windows.txt")"
    grep -q ' 640x480+' "$dir/windows.txt" || fail "no render window of 640x480: $(cat "$dir/windows.txt")"
    [ -z "$(windows_shown)" ] || fail "windows stayed after the game ended: $(windows_shown)"
    ;;
runs_silently_without_an_audio_device)
    # On a display whose host has no sound output the game says so, skips its
    # sound and runs on until it is ended as usual.
    start_display
    unset KORLAN_HEADLESS
    SDL_AUDIODRIVER=no-such-driver
    export SDL_AUDIODRIVER
    mkdir -p "$dir/DataGame"
    cat > "$dir/DataGame/Game.xml" <<'XML'
<Game>
  <Broker>
    <Value Name="Sound/Enabled" Type="Bool" Value="True"/>
  </Broker>
</Game>
XML
    signal=TERM
    run_until
    expect_in_order "SdlAudio: no sound output - " "Warning - Direct Sound failed to initialise - skipping it"
    ;;
shows_the_demo_on_a_display)
    # The demo scene, picked on the command line, drawn with OpenGL in the
    # render window: its title gains the frame rate, and the picture at frame
    # 12 (past the frames held back while the scene loads) shows the road,
    # the car and the glyph.
    [ $# -ge 3 ] || fail "usage: Korlan_test.sh <Korlan> shows_the_demo_on_a_display <KorlanDemoData>"
    write_demo_data "$3" "$dir" || fail "the demo data could not be written"
    start_display
    unset KORLAN_HEADLESS
    export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
    # The software rasteriser keeps the pipelines it compiles in memory only
    # its own generated code reaches: the leak checker, which cannot name
    # that code to suppress it, would fail every run at the end.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    export KORLAN_D3D_CAPTURE="12:$dir/frame.ppm"
    export KORLAN_D3D_TRACE="$dir/drawn.txt"
    captured() {
        [ -f "$dir/frame.ppm" ] && [ "$(wc -c < "$dir/frame.ppm")" = "$capture_size" ]
    }
    rate_shown() {
        windows_shown | grep -q '"Korlan[^"]* ([0-9.]* Hz)"'
    }
    watch_the_demo() {
        wait_while_running "the capture of frame 12" captured
        wait_while_running "the frame rate in the title" rate_shown
    }
    signal=TERM
    while_running=watch_the_demo
    run_until -loadscene Demo
    expect_in_order "Hardware was informed that scene [DataScene/Demo.xml] has been loaded" \
        "Saved cached model: [" "Loaded cached DX texture: [fonts\\demo_000_000]"
    # The demo's colours: road, body, cabin and grass are its vertex
    # colours; the glyph is the letter's white left stroke, the sky the clear colour.
    expect_pixels "$dir/frame.ppm" \
        "road" 320 440 "115 115 120" \
        "car body" 320 280 "217 26 20" \
        "car cabin" 320 190 "38 51 115" \
        "grass" 40 200 "46 140 41" \
        "glyph" 27 30 "255 255 255" \
        "sky beside the glyph" 60 30 "0 0 0"
    # Drawn headless, the same data, fresh again (caches change the order of
    # loading), makes the same calls up to the 12th present.
    unset KORLAN_D3D_CAPTURE
    export KORLAN_HEADLESS=1 KORLAN_D3D_TRACE="$dir/trace.txt"
    write_demo_data "$3" "$dir/headless" || fail "the demo data could not be written again"
    cd "$dir/headless" || exit 1
    rm -f "$dir/steps.txt"
    watch_log
    "$korlan" -loadscene Demo > "$dir/out.txt" 2> "$dir/log.txt" &
    game=$!
    wait_while_running "12 frames presented" presented 12
    kill -TERM "$game"
    wait "$game" || fail "the headless game ended with $?"
    game=
    first_frames "$dir/drawn.txt" > "$dir/drawn12.txt"
    first_frames "$dir/trace.txt" > "$dir/trace12.txt"
    [ "$(grep -c '^Present()$' "$dir/trace12.txt")" -eq 12 ] || fail "the headless trace holds no 12 frames"
    cmp -s "$dir/drawn12.txt" "$dir/trace12.txt" ||
        fail "OpenGL and headless calls differ: $(diff "$dir/drawn12.txt" "$dir/trace12.txt" | head -20)"
    ;;
races_the_stage_to_the_frontend)
    # The demo data's short sprint from the command line: four computer cars
    # race it, the first home ends the race, and after the
    # results phase the game loads "Frontend"; the finish has no line of its
    # own, the frontend's load after the stage's is its proof. Without
    # "-loadscene" the same folder starts the title's scene, "Frontend".
    [ $# -ge 3 ] || fail "usage: Korlan_test.sh <Korlan> races_the_stage_to_the_frontend <KorlanDemoData>"
    write_demo_data "$3" "$dir" || fail "the demo data could not be written"
    signal=TERM
    # The countdown, the race and the 45 s results phase take about 1900
    # steps of the game: the frontend comes within 3600, however busy the machine.
    wait_steps=3600
    export KORLAN_CLOCK_RATE=$fast_clock_rate
    wait_until="Hardware was informed that scene [DataScene/Frontend.xml] has been loaded"
    run_until -loadscene RaceTest/Sprint
    expect_in_order "Flow Loader : SprintFlow loaded Succesfully" \
        "Hardware was informed that scene [DataScene/RaceTest/Sprint.xml] has been loaded" \
        "Hardware was informed that scene [DataScene/Frontend.xml] has been loaded"
    for complaint in "Failed to find ControllerCarBrokerAccess" "fewer than two gears" "Not defined:  Vehicles/Car" \
        "gaIContDriverParams Not Avaliable" "gaCameraManagerParams Not Avaliable" "Can't load GXM"; do
        ! grep -qF "$complaint" "$dir/log.txt" || fail "the race logged '$complaint'"
    done
    unset wait_steps
    wait_until="Hardware was informed that scene [DataScene/Frontend.xml] has been loaded"
    run_until
    ! grep -qF "DataScene/Demo.xml" "$dir/log.txt" || fail "the demo scene was loaded without -loadscene"
    ! grep -qF "DataScene/RaceTest/Sprint.xml" "$dir/log.txt" || fail "the stage was loaded without -loadscene"
    ;;
runs_the_attract_race_from_the_title)
    # The demo data's title left alone, headless: its videos, then after the
    # title's 1200 steps (40 s) the attract race of computer cars, about
    # 1400 steps from the start. Its return to the title comes 4200 steps
    # (140 s) later, too long for this case even on a fast clock; the
    # in-process attract test checks that part.
    [ $# -ge 3 ] || fail "usage: Korlan_test.sh <Korlan> runs_the_attract_race_from_the_title <KorlanDemoData>"
    write_demo_data "$3" "$dir" || fail "the demo data could not be written"
    signal=TERM
    wait_steps=2400
    export KORLAN_CLOCK_RATE=$fast_clock_rate
    wait_until="france2.xml] has been loaded"
    run_until
    expect_in_order "Hardware was informed that scene [DataScene/Frontend.xml] has been loaded" \
        "Hardware was informed that scene [DataScene/FrontendScreens/Title.xml] has been loaded" \
        "france2.xml] has been loaded"
    ;;
starts_through_the_launcher)
    # The main command's last steps on the demo data: the installer registers
    # the data folder, the launcher runs Korlan there with the arguments word for
    # word, and a signal to the game ends it and the command with status 0.
    [ $# -ge 3 ] || fail "usage: Korlan_test.sh <Korlan> starts_through_the_launcher <KorlanDemoData>"
    write_demo_data "$3" "$dir/demo" || fail "the demo data could not be written"
    build=$(dirname "$korlan")
    [ -x "$build/Ostrevin" ] && [ -x "$build/Autosetup" ] || fail "no Ostrevin and Autosetup beside $korlan"
    demo_loaded="Hardware was informed that scene [DataScene/Demo.xml] has been loaded"
    # The launcher's single-instance lock stays in the test's own folder.
    export XDG_RUNTIME_DIR="$dir/run"
    # Starts the launcher command given, waits for the demo scene and ends the game it runs.
    run_launched() {
        watch_log
        "$@" > "$dir/out.txt" 2> "$dir/log.txt" &
        game=$!
        wait_for_log "$demo_loaded"
        launcher=$game
        game=$(pgrep -P "$launcher" | head -n 1)
        [ -n "$game" ] || fail "the launcher runs no game"
        [ "$(readlink "/proc/$game/cwd")" = "$dir/demo" ] || fail "the game runs in $(readlink "/proc/$game/cwd")"
        kill -TERM "$game"
        game=$launcher
        wait "$launcher"
        status=$?
        game=
        [ "$status" -eq 0 ] || fail "the command ended with $status after the game's SIGTERM"
    }
    cd "$dir" || exit 1
    KORLAN_DATA_DIR="$dir/demo" run_launched bash "$root/scripts/start-game.sh" "$build" -loadscene Demo
    grep -qx "InstDir=$dir/demo" "$KORLAN_REGISTRY" || fail "the store does not name the data: $(cat "$KORLAN_REGISTRY")"
    cp "$KORLAN_REGISTRY" "$dir/registered.txt"
    # Installed, the launcher runs the game in its folder from anywhere, and the installer changes nothing.
    mkdir "$dir/elsewhere" && cd "$dir/elsewhere" || exit 1
    run_launched "$build/Ostrevin" -loadscene Demo
    "$build/Autosetup" "$dir/demo" || fail "the installer failed on the installed folder"
    cmp -s "$KORLAN_REGISTRY" "$dir/registered.txt" || fail "the installer changed the store"
    ;;
reaches_the_race_by_keys_through_the_launcher)
    # The main command's last steps on a display, played with keys an X client
    # sends to the game's window, each sent when the game's log shows the scene
    # it answers: the videos skipped, the prompt taken, a quick race started
    # from the main menu, its stage and HUD loaded and its countdown drawn
    # from "3" to "GO!"; a signal to the game ends it and the command with 0.
    [ $# -ge 3 ] || fail "usage: Korlan_test.sh <Korlan> reaches_the_race_by_keys_through_the_launcher <KorlanDemoData>"
    command -v xdotool > /dev/null 2>&1 || fail "xdotool is missing (install the xdotool package)"
    write_demo_data "$3" "$dir/demo" || fail "the demo data could not be written"
    build=$(dirname "$korlan")
    [ -x "$build/Ostrevin" ] && [ -x "$build/Autosetup" ] || fail "no Ostrevin and Autosetup beside $korlan"
    start_display
    unset KORLAN_HEADLESS
    export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe
    # As for the demo on a display: the software rasteriser's pipelines are
    # out of the leak checker's reach.
    export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
    export XDG_RUNTIME_DIR="$dir/run"
    scene_line() {
        echo "Hardware was informed that scene [DataScene/$1.xml] has been loaded"
    }
    # How often the scene has loaded, into $times.
    loads_of() {
        count_in_log "Hardware was informed that scene [DataScene/$1.xml] has been loaded"
    }
    # A key held long enough for the game's steps to see it (a fifth of a
    # second and three of its steps, however slowly they come), then let go:
    # polled as often as a step comes, so that it is held no longer.
    press() {
        xdotool keydown "$1" || fail "xdotool could not send $1"
        pause 0.2
        read_steps
        held_from=$steps
        poll_seconds=0.03 wait_while_running "three steps with $1 held" stepped_past "$held_from" 3
        xdotool keyup "$1" || fail "xdotool could not let go of $1"
    }
    # Presses the key until the scene loads once more (a key sent while the
    # screen still fades in is not taken), waiting 90 steps (3 s of the
    # game) after each press.
    press_until_loaded() {
        loads_of "$2"
        before=$times
        presses=0
        until loads_of "$2" && [ "$times" -gt "$before" ]; do
            presses=$((presses + 1))
            [ "$presses" -le 5 ] || fail "$1 did not load $2"
            press "$1"
            read_steps
            pressed_at=$steps
            wait_while_running "$2 or 90 steps after $1" loaded_or_past "$2" "$before" "$pressed_at" 90
        done
    }
    # The scene has loaded more often than before, or n steps have run since the count.
    # Usage: loaded_or_past <scene> <loads before> <count> <n>
    loaded_or_past() {
        { loads_of "$1" && [ "$times" -gt "$2" ]; } || stepped_past "$3" "$4"
    }
    game_window() {
        window=$(xdotool search --onlyvisible --name '^Korlan' 2>/dev/null | head -n 1)
        [ -n "$window" ]
    }
    cd "$dir" || exit 1
    watch_log
    KORLAN_DATA_DIR="$dir/demo" bash "$root/scripts/start-game.sh" "$build" > "$dir/out.txt" 2> "$dir/log.txt" &
    game=$!
    wait_for_log "$(scene_line FrontendScreens/Title)"
    wait_while_running "the game's window" game_window
    xdotool windowfocus --sync "$window" || fail "the game's window took no focus"
    press Escape
    press_until_loaded Return FrontendScreens/ShortDemo/MainMenu
    press_until_loaded Return FrontendScreens/QuickRace
    press_until_loaded Return FrontendScreens/Loading
    wait_for_log "$(scene_line RaceTest/France1)"
    wait_for_log "$(scene_line Hud/Hud0)"
    # The countdown's glyphs are put on the device as it first draws them (its
    # large font's frames count from the blank, 32: "3" is frame 19, "!" frame 1).
    wait_for_log 'Loaded cached DX texture: [misc\go\go_001_000]'
    expect_in_order "$(scene_line FrontendScreens/Title)" "$(scene_line FrontendScreens/ShortDemo/MainMenu)" \
        "$(scene_line FrontendScreens/QuickRace)" "$(scene_line FrontendScreens/Loading)" \
        "$(scene_line RaceTest/France1)" "$(scene_line Hud/Hud0)" \
        'Loaded cached DX texture: [misc\go\go_019_000]' 'Loaded cached DX texture: [misc\go\go_018_000]' \
        'Loaded cached DX texture: [misc\go\go_017_000]' 'Loaded cached DX texture: [misc\go\go_039_000]'
    launcher=$game
    game=$(pgrep -P "$launcher" | head -n 1)
    [ -n "$game" ] || fail "the launcher runs no game"
    kill -TERM "$game"
    game=$launcher
    wait "$launcher"
    status=$?
    game=
    [ "$status" -eq 0 ] || fail "the command ended with $status after the game's SIGTERM"
    ;;
opens_no_window_when_headless)
    start_display
    no_windows() {
        [ -z "$(windows_shown)" ] || fail "a window opened: $(windows_shown)"
    }
    signal=TERM
    while_running=no_windows
    run_until
    ;;
*)
    fail "unknown case $case_name"
    ;;
esac
exit 0
