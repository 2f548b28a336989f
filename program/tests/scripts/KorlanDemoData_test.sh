#!/bin/sh
# The demo data generator's sets as the suite wrote them (the sprint-only set
# and the whole one, each a run of its own with its models compiled by the
# game's BuildData): the two runs wrote the same bytes, the race stage holds
# what a race needs, and BuildData loaded every model and picture. One more
# run writes over an older set.
# Usage: KorlanDemoData_test.sh <KorlanDemoData> <folder of the suite's sets>
set -u

generator=$1
sets=$2
dir=$(mktemp -d "${TMPDIR:-/tmp}/korlan-demo-data.XXXXXX") || exit 1
trap 'rm -rf "$dir"' EXIT

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

quick=$sets/sprint
whole=$sets/all
[ -d "$quick" ] && [ -d "$whole" ] && [ -s "$sets/sprint.report" ] ||
    fail "the suite's sets are missing from $sets (their KorlanDemoData.*_for_the_tests entries run first)"
# Two runs write the same bytes: the set with the sprint in place of the long
# stages and the whole set share every file but the long stages' own, and in
# the first each long stage's scene is the sprint's, byte for byte.
sprint=DataScene/RaceTest/Sprint.xml
[ -s "$quick/$sprint" ] || fail "the sprint-only run wrote no $sprint"
# BuildData's caches (.dx, .dxb, .dxt) left aside: the writer's bytes are the rest.
diff -rq -x '*.dx' -x '*.dxb' -x '*.dxt' "$quick" "$whole" | grep -v "^Only in $whole" | while read -r line; do
    scene=$(echo "$line" | sed -n "s|^Files $quick/\(DataScene/RaceTest/[^ ]*\.xml\) and .* differ\$|\1|p")
    [ -n "$scene" ] && cmp -s "$quick/$scene" "$quick/$sprint" && continue
    echo "$line"
done > "$dir/differ.txt"
[ ! -s "$dir/differ.txt" ] || fail "two runs wrote different bytes: $(head -n 5 "$dir/differ.txt")"

# A run over a folder an older run filled draws its pictures again: one left
# from before is replaced, not kept, and the rest comes out the same.
mkdir "$dir/quick" || exit 1
(cd "$quick" && tar cf - --exclude='*.dx' --exclude='*.dxb' --exclude='*.dxt' .) | (cd "$dir/quick" && tar xf -) ||
    fail "cannot copy the sprint-only set"
sheet=DataGX/Frontend/RaceResults/SmallCarSheet.gxb
[ -s "$dir/quick/$sheet" ] || fail "no $sheet"
echo "an older picture" > "$dir/quick/$sheet"
"$generator" "$dir/quick" --sprint-only || fail "the run over the older set failed"
cmp -s "$dir/quick/$sheet" "$whole/$sheet" || fail "a picture from an older run was kept"
diff -rq -x '*.dx' -x '*.dxb' -x '*.dxt' "$dir/quick" "$quick" > "$dir/differ.txt" || fail "the run over the older set wrote other bytes: $(head -n 5 "$dir/differ.txt")"

data=$whole
for file in DataScene/Demo.xml DataScene/RaceTest/France1.xml DataScene/Frontend.xml DataGX/RaceTest/France1.gxm \
    DataScene/FrontendScreens/Title.xml DataScene/FrontendScreens/ShortDemo/MainMenu.xml \
    DataScene/FrontendScreens/Credits.xml DataScene/FrontendScreens/DemoEnd.xml DataScene/France1Flow.sf DataScene/France1Flow.fl DataScene/France1Flow.sfl \
    DataGX/Vehicles/TamsorVela/Car.gxm DataGX/Vehicles/VorelliStrada/Car.gxm \
    DataGX/Vehicles/KastenQR9/Car.gxm DataGX/Vehicles/Bravik440T/Car.gxm DataGX/Vehicles/Bravik440T/Wheel.gxm; do
    [ -s "$data/$file" ] || fail "no $file"
done

stage=$data/DataScene/RaceTest/France1.xml
for list in RaceLine StartArea FinishArea LeftInnerLimit RightInnerLimit LeftOuterLimit RightOuterLimit; do
    grep -q "Name=\"$list\"" "$stage" || fail "the stage has no marker list $list"
done
for behaviour in gaRaceStarterAI gaRaceLineAI gaRaceTimerAI gaRaceFinishAI gaRaceFinishAreaAI gaPhysicsManager \
    gaCameraManagerAI gaIContAIManager gaBootAICar gaHudLoader gaGameController gaFrontendPauseMenuAI \
    gaAiNetworkManager gaNetworkConsole gaConnectionIconAi gaAiCloudSetUp gaVehicleResetManager gaRaceSplitTimeAI gaRacePostFirstSplitTimeAI \
    gaRacePaceNoteAI gaAiHayBale; do
    grep -q "$behaviour" "$stage" || fail "the stage has no $behaviour egg"
done
[ "$(grep -c 'Car[0-3]' "$stage")" -ge 4 ] || fail "the stage lacks its four car eggs"
grep -q 'gaFEEffectsMain' "$data/DataScene/Frontend.xml" || fail "the frontend scene has no menu effects"
grep -q 'gaAiNetworkManager' "$data/DataScene/Frontend.xml" || fail "the frontend scene does not tick the network"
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
    ReplayTheatre:gaFEScreenReplayTheatreAI Trophy:gaFEScreenTrophyAI \
    ShortDemo/GameSelect:gaFEScreenGameSelectAI KorlanStart:gaFEScreenKorlanStartAI \
    KorlanLevel:gaFEScreenKorlanLevelAI CupSelect:gaFEScreenCupSelectAI Challenge:gaFEScreenChallengeAI \
    Progress:gaFEScreenProgressAI Progress2:gaFEScreenProgress2AI Progress3:gaFEScreenProgress3AI \
    Progress4:gaFEScreenProgress4AI Name:gaFEScreenNameAI \
    Options:gaFEScreenOptionsAI PCControllerSetup:gaFEScreenPCControllerSetupAI \
    PCControllerOptions:ForceFeedbackSlider PCGraphicsCardSetup:ResChooser GraphicsOptions:SkyQualityText; do
    scene=$data/DataScene/FrontendScreens/${screen%%:*}.xml
    grep -q "${screen#*:}" "$scene" || fail "no ${screen#*:} in $scene"
done
grep -q 'Frontend/RaceResults/Car7' "$data/DataScene/FrontendScreens/RaceResults.xml" ||
    fail "the results scene shows no eighth car"

game=$data/DataGame/Game.xml
grep -q 'Scene/StartScene' "$game" || fail "the game file names no start scene"
grep -A0 'Scene/StartScene' "$game" | grep -q '"Frontend"' || fail "the start scene is not Frontend"
for key in Frontend/Active Race/RecordReplay Controller/DeviceMap/Player4 Vehicles/Tyres/mud4 Race/NumCars Race/Car3/PlayerType Race/Car0/CarType Surface/enSurfaceTypeParser Vehicles/TamsorVela \
    Vehicles/Car3 Drivers/Driver0 Drivers/Driver9 Vehicles/KorlanPrototype Vehicles/DuvalEpsilon Controller/Responses \
    Settings/Player1Name; do
    grep -q "$key" "$game" || fail "the game file lacks $key"
done
grep -q 'DigitalSteerRiseRate.*Value="0\.0*"' "$game" && fail "a controls' response rate is zero"
grep -q 'Name="Sound/Enabled" Type="Bool" Value="True"' "$game" || fail "the game file leaves the sound off"

# The race table names a stage for every race, and cars for the challenges.
table=$data/DataGame/RaceTable.xml
[ "$(grep -c 'RaceTable/Race[0-9]*/Scene"' "$table")" -eq 39 ] || fail "the race table does not name 39 scenes"
grep -q 'RaceTable/Race3/Scene" Type="String" Value="RaceTest/Italy2"' "$table" || fail "race 3 names no scene of its own"
# A stage of its own for each of the ten countries, each with its model and the drivers' flow grids.
countries=$(sed -n 's/.*RaceTable\/Race[0-9]*\/Scene" Type="String" Value="\([^"]*\)".*/\1/p' "$table" | sort -u)
[ "$(echo "$countries" | wc -l)" -eq 10 ] || fail "the race table names other than ten stages: $countries"
for scene in $countries; do
    base=${scene#RaceTest/}
    for file in "DataGX/$scene.gxm" "DataScene/${base}Flow.sf" "DataScene/${base}Flow.fl" "DataScene/${base}Flow.sfl"; do
        [ -s "$data/$file" ] || fail "no $file"
    done
    grep -q "\"${base}Flow\"" "$data/DataScene/$scene.xml" || fail "the stage $scene names no flow grids of its own"
done
# Every scene the race table names, and the attract races', is there (found whatever its case).
for scene in $(sed -n 's/.*RaceTable\/Race[0-9]*\/Scene" Type="String" Value="\([^"]*\)".*/\1/p' "$table" | sort -u) \
    Racetest/france2 Racetest/italy2 Racetest/turkey3 Racetest/spain1 Racetest/turkeys1 Racetest/francew; do
    [ -n "$(find "$data/DataScene" -ipath "$data/DataScene/$scene.xml")" ] || fail "no scene $scene"
done
for race in 25 35; do
    grep -q "RaceTable/Race$race/OpponentCar\" Type=\"Int\" Value=\"[0-9]" "$table" || fail "challenge $race has no opponent"
done

options=$data/DataGame/options.xml
for key in Sound/Music/Volume Sound/SFX/Volume Sound/Engine/Volume; do
    grep -q "Name=\"$key\" Type=\"Float\" Value=\"0\.[1-9]" "$options" || fail "the options set no volume $key"
done
for pad in 0 1; do
    grep -q "Controller/Car/Joystick$pad/Accel/Button" "$options" || fail "joystick $pad has no accelerator"
    grep -q "Controller/Car/Joystick$pad/TurnLeft/Axis" "$options" || fail "joystick $pad does not steer"
done
grep -q 'Progress/' "$data/DataGame/PlayerState.xml" || fail "the player state holds no progress"

# What the screens, races and editors load by name.
for file in DataScene/RaceTest/Italy2.xml DataScene/RaceTest/france2.xml DataScene/RaceTest/francew.xml \
    DataScene/Hud/Hud0.xml DataScene/Hud/Hud1.xml DataScene/Hud/AttractMode.xml \
    DataGX/Vehicles/KorlanPrototype/complete.gxm DataGX/Vehicles/DuvalEpsilon/Wheel.gxm \
    DataGX/Vehicles/KorlanPrototype/Car.gxm DataGX/Vehicles/DuvalEpsilon/Car.gxm \
    DataGX/Fonts/Arial/Arial_24.gxb DataGX/Frontend/buttons/StandardButton.gxb \
    DataGX/Frontend/Cups/studio_cup.gxm DataGX/Frontend/Cups/medal_gold.gxm \
    DataGX/Misc/Sky/cloud0/clouds0.gxm DataGX/Misc/Sky/cloud5/clouds5.gxm \
    DataGX/Misc/fade/block32.gxb DataGX/Frontend/loadingscreens/loading_1.gxb DataGX/HUD/pacenotes.gxb \
    DataGX/Fonts/Arial/Arial_12.gxb DataGX/Fonts/Arial/Arial_12.map DataGX/Fonts/font10/font_small.gxb \
    DataAudio/Frontend/ButtonClick.wav DataAudio/vehicles/rev9.wav DataAudio/Music/TitleScreen.wav \
    DataAudio/Music/EasyHouse.wav DataAudio/Music/NothinToSay.mid DataAudio/Music/Frontend.mp3 \
    DataVideo/tamsor.mpg DataVideo/orvane.avi DataVideo/quenlay.avi \
    DataEditors/EggEditorHelpInfo.txt DataEditors/BrokerEditorHelpInfo.txt; do
    [ -s "$data/$file" ] || fail "no $file"
done
# The music and videos in the formats a game's data holds them in.
head -c 4 "$data/DataAudio/Music/NothinToSay.mid" | grep -q MThd || fail "the MIDI track is no MIDI file"
head -c 12 "$data/DataAudio/Music/NothinToSay.dls" | tail -c 4 | grep -q 'DLS ' || fail "the MIDI track has no DLS bank"
[ ! -e "$data/DataAudio/Music/Frontend.wav" ] || fail "a wave track would play before the MP3 one"
[ ! -e "$data/DataVideo/tamsor.avi" ] || fail "an AVI would play before the MPEG title video"
head -c 4 "$data/DataVideo/orvane.avi" | grep -q RIFF || fail "the second title video is no AVI file"
for hud in Hud0 Hud1 AttractMode; do
    grep -q gaHudAiGameTimer "$data/DataScene/Hud/$hud.xml" || fail "the HUD $hud shows no clock"
done
# One folder a name, however the code spells it.
[ "$(ls "$data/DataGX" | grep -ci '^frontend$')" -eq 1 ] || fail "two frontend folders: $(ls "$data/DataGX")"
[ "$(ls "$data/DataGX" | grep -ci '^fonts$')" -eq 1 ] || fail "two font folders: $(ls "$data/DataGX")"

# Every model, texture and image bank loaded, and left its cache beside it:
# on the set with the sprint in place of the long stages, whose models take
# minutes each to compile in a sanitized build (the stage drive test loads one).
report=$(cat "$sets/sprint.report")
echo "$report" | grep -q 'KorlanBuildData: [1-9][0-9]* models (0 failed), [0-9]* textures (0 failed), [1-9][0-9]* image banks (0 failed)' ||
    fail "BuildData reported: $report"
for cache in DataGX/RaceTest/sprint.dx DataGX/Frontend/loadingscreens/loading_1.dxb; do
    [ -s "$quick/$cache" ] || fail "BuildData left no $cache"
done
echo "PASS"
