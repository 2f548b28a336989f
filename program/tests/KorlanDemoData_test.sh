#!/bin/sh
# Runs the demo data generator twice into fresh folders: both runs must write
# the same files byte for byte, and the race stage must hold what a race needs.
# Usage: KorlanDemoData_test.sh <KorlanDemoData>
set -u

generator=$1
dir=$(mktemp -d "${TMPDIR:-/tmp}/korlan-demo-data.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"$generator" "$dir/first" || fail "the first run failed"
"$generator" "$dir/second" || fail "the second run failed"
diff -r "$dir/first" "$dir/second" >/dev/null || fail "two runs wrote different bytes"

data=$dir/first
for file in DataScene/Demo.xml DataScene/RaceTest/France1.xml DataScene/Frontend.xml DataGX/RaceTest/France1.gxm \
    DataScene/FrontendScreens/Title.xml DataScene/FrontendScreens/ShortDemo/MainMenu.xml \
    DataScene/FrontendScreens/Credits.xml DataScene/FrontendScreens/DemoEnd.xml DataScene/DefaultFlow.sf DataScene/DefaultFlow.fl DataScene/DefaultFlow.sfl \
    DataGX/Vehicles/TamsorVela/Car.gxm DataGX/Vehicles/VorelliStrada/Car.gxm \
    DataGX/Vehicles/KastenQR9/Car.gxm DataGX/Vehicles/Bravik440T/Car.gxm DataGX/Vehicles/Bravik440T/Wheel.gxm; do
    [ -s "$data/$file" ] || fail "no $file"
done

stage=$data/DataScene/RaceTest/France1.xml
for list in RaceLine StartArea FinishArea LeftInnerLimit RightInnerLimit LeftOuterLimit RightOuterLimit; do
    grep -q "Name=\"$list\"" "$stage" || fail "the stage has no marker list $list"
done
for behaviour in gaRaceStarterAI gaRaceLineAI gaRaceTimerAI gaRaceFinishAI gaRaceFinishAreaAI gaPhysicsManager \
    gaCameraManagerAI gaIContAIManager gaBootAICar gaHudLoader gaGameController gaFrontendPauseMenuAI; do
    grep -q "$behaviour" "$stage" || fail "the stage has no $behaviour egg"
done
[ "$(grep -c 'Car[0-3]' "$stage")" -ge 4 ] || fail "the stage lacks its four car eggs"
grep -q 'gaFEEffectsMain' "$data/DataScene/Frontend.xml" || fail "the frontend scene has no menu effects"
grep -q 'gaFEScreenMainMenuAI' "$data/DataScene/FrontendScreens/ShortDemo/MainMenu.xml" || fail "the main menu has no screen"
# Hatched in this order: the cars, the physics manager that makes their
# vehicles, then the drivers that reach them through their controllers.
first_line() {
    grep -n -m 1 "$1" "$stage" | cut -d: -f1
}
[ "$(first_line gaBootAICar)" -lt "$(first_line gaPhysicsManager)" ] || fail "the physics manager hatches before the cars"
[ "$(first_line gaPhysicsManager)" -lt "$(first_line gaIContAIManager)" ] || fail "the drivers hatch before the vehicles"
grep -q 'RaceLine' "$data/DataScene/Frontend.xml" && fail "the frontend scene carries the stage's markers"

for screen in RaceResults:gaFEScreenRaceResultsAI RaceRetry:gaFEScreenRaceRetryAI \
    ReplayTheatre:gaFEScreenReplayTheatreAI Trophy:gaFEScreenTrophyAI; do
    scene=$data/DataScene/FrontendScreens/${screen%%:*}.xml
    grep -q "${screen#*:}" "$scene" || fail "no ${screen#*:} in $scene"
done
grep -q 'Frontend/RaceResults/Car7' "$data/DataScene/FrontendScreens/RaceResults.xml" ||
    fail "the results scene shows no eighth car"

game=$data/DataGame/Game.xml
grep -q 'Scene/StartScene' "$game" || fail "the game file names no start scene"
grep -A0 'Scene/StartScene' "$game" | grep -q 'Demo' || fail "the start scene is no longer Demo"
for key in Frontend/Active Race/RecordReplay Controller/DeviceMap/Player4 Vehicles/Tyres/mud4 Race/NumCars Race/Car3/PlayerType Race/Car0/CarType Surface/enSurfaceTypeParser Vehicles/TamsorVela \
    Vehicles/Car3 Drivers/Driver0 Drivers/Driver9; do
    grep -q "$key" "$game" || fail "the game file lacks $key"
done
for key in Controller/Responses Settings/Player1Name Vehicles/KorlanPrototype; do
    grep -q "$key" "$game" || fail "the game file lacks $key"
done
for file in DataGX/Vehicles/KorlanPrototype/Car.gxm DataGX/Vehicles/DuvalEpsilon/Car.gxm \
    DataGX/Fonts/Arial/Arial_24.gxp DataGX/Frontend/buttons/StandardButton.gxb; do
    [ -s "$data/$file" ] || fail "no $file"
done
grep -q 'gaHudAiGameTimer' "$data/DataScene/Hud/Hud0.xml" || fail "the one player's HUD has no race clock"
echo "PASS"
