#!/bin/sh
# The demo data the game's in-process tests copy, made once for the suite: a
# set (the sprint in place of the long stages, or every stage whole) written
# by the demo data's writer and its models, textures and image banks compiled
# by the game's BuildData, so that no test process writes the data or
# compiles a model of it again; BuildData's report is kept beside it, for the
# demo data's own test. Made again only when either program was built since;
# made in a folder of its own and moved in whole.
# Usage: KorlanTestData.sh <KorlanDemoData> <KorlanBuildData> <folder> sprint|all
set -u

generator=$1
builder=$2
folder=$3
set=$4

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

case $set in
sprint) option=--sprint-only ;;
all) option= ;;
*) fail "no set $set" ;;
esac
stamp=$(stat -c '%n %Y %s' "$generator" "$builder") || fail "the programs are missing"
if [ -d "$folder/$set" ] && [ -s "$folder/$set.report" ] &&
    [ "$(cat "$folder/$set.stamp" 2>/dev/null)" = "$stamp" ]; then
    echo "PASS: the $set set of this build is there"
    exit 0
fi

mkdir -p "$folder" || fail "cannot make $folder"
part="$folder/$set.part-$$"
trap 'rm -rf "$part"' EXIT
rm -rf "$part"
"$generator" "$part" $option || fail "the $set set could not be written"
report=$("$builder" "$part") || fail "BuildData failed on the $set set: $report"
echo "$report"
rm -rf "$folder/$set" "$folder/$set.stamp" "$folder/$set.report"
mv "$part" "$folder/$set" || fail "cannot move the data to $folder/$set"
echo "$report" > "$folder/$set.report"
echo "$stamp" > "$folder/$set.stamp"
echo "PASS"
