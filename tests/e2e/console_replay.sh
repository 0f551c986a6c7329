#!/usr/bin/env bash
# qorn-console --replay: a mission recorded by a console run plays back headless to its checksums, twice and
# under another --step, with the same checksums and the same saved world each time; a damaged or truncated
# replay, and one whose level no longer exists, play nothing and say why.
#   console_replay.sh <qorn-console> <run folder>
set -u
console=$(realpath "$1")
run=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export XDG_DATA_HOME="$scratch/xdg"
replays="$XDG_DATA_HOME/Tessaverde/Vexmoor/Replays"
# The build's data, its worlds copied so that the runs save theirs beside them.
mkdir -p "$scratch/run/Data"
for entry in "$run"/Data/*; do
    if [ "$(basename "$entry")" = Worlds ]; then cp -r "$entry" "$scratch/run/Data/"; else ln -s "$entry" "$scratch/run/Data/"; fi
done
cd "$scratch/run" || exit 1

# The first level of the build's data that is a one-player mission.
level=$(grep -l '"Type" "\(gather\|battle\|rescue\|defense\)"' Data/Scripts/Levels/*.qsc | head -1)
level=$(basename "$level" .qsc)
printf 'LoadLevel %s\n@wait 25\nLoadLevel mainmenu_01\nquit\n' "$level" |
    "$console" >"$scratch/record.out" 2>&1
file=$(ls "$replays"/*_"$level".qsc 2>/dev/null | head -1)
[ -n "$file" ] || { echo "no replay of $level was written"; cat "$scratch/record.out"; exit 1; }
status=0
for play in first:0.01 second:0.01 third:0.07; do
    name=${play%:*}
    step=${play#*:}
    printf 'SaveWorld replay_%s\nquit\n' "$name" | "$console" --step "$step" --replay "$file" >"$scratch/play.out" 2>&1
    code=$?
    grep '^Replay' "$scratch/play.out" >"$scratch/play.$name"
    [ $code -eq 0 ] && tail -1 "$scratch/play.$name" | grep -qx 'Replay matches.' ||
        { echo "the $name replay (--step $step) does not match"; tail -5 "$scratch/play.out"; status=1; }
done
for name in second third; do
    diff -u "$scratch/play.first" "$scratch/play.$name" || { echo "the $name replay printed other checksums"; status=1; }
    cmp -s Data/Worlds/replay_first.qsc "Data/Worlds/replay_$name.qsc" ||
        { echo "the $name replay saved another world"; status=1; }
done
[ "$(grep -c '^Replay tick' "$scratch/play.first")" -ge 2 ] || { echo "too few checksums printed"; status=1; }

# Refused replays: the console says why, prints no checksum and ends with status 1.
refuse() {
    local name=$1 expected=$2
    "$console" --replay "$scratch/$name" </dev/null >"$scratch/$name.out" 2>&1
    local code=$?
    if [ $code -ne 1 ] || grep -q '^Replay tick' "$scratch/$name.out" ||
        ! grep -qF "Cannot play replay '$scratch/$name': $expected" "$scratch/$name.out"; then
        echo "$name: expected \"$expected\" and nothing played"
        cat "$scratch/$name.out"
        status=1
    fi
}
head -c 300 "$file" >"$scratch/truncated"
sed 's/^Frames "1/Frames "#/' "$file" >"$scratch/damaged"
sed "s/^Level \".*\"/Level \"gone_level\"/" "$file" >"$scratch/gone"
refuse truncated "line 7: an unreadable line"
refuse damaged "line 6: a frame that is not a digit"
refuse gone "the level 'gone_level' no longer exists."
refuse missing "it cannot be read."
exit $status
