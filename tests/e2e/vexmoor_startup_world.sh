#!/usr/bin/env bash
# The game on a virtual X display, beside the generated Data folder with a start-up script that names a test
# world: it fades in, loads the world, fades into play and the world's ambience sounds; SIGTERM ends it cleanly.
#   vexmoor_startup_world.sh <vexmoor> <generated Data folder>
set -u
game=$(realpath "$1")
data=$(realpath "$2")
startup=$(realpath "$(dirname "$0")/startup")
if ! command -v xvfb-run >/dev/null; then
    [ -n "${QORN_REQUIRE_GL:-}" ] && [ "$QORN_REQUIRE_GL" != 0 ] && { echo "xvfb-run is missing"; exit 1; }
    echo "xvfb-run is missing: skipped"
    exit 77
fi
source "$(dirname "$0")/game_session.sh"
# Time passes for the game only while its window has the focus, which the offscreen driver never gives.
unset SDL_VIDEODRIVER
# The generated data, with the test's start-up script and world in place of the data tool's.
mkdir Data
for entry in "$data"/*; do
    name=$(basename "$entry")
    [ "$name" = scripts ] && continue
    if [ -d "$startup/$name" ]; then
        # A folder the test adds files to is made here with the generated files linked one by one, so
        # that nothing is written into the generated Data folder.
        mkdir -p "Data/$name"
        for inner in "$entry"/*; do ln -s "$inner" "Data/$name/"; done
    else
        ln -s "$entry" "Data/$name"
    fi
done
(cd "$startup" && find . -type f) | while read -r file; do
    mkdir -p "Data/$(dirname "$file")"
    sed 's/$/\r/' "$startup/$file" >"Data/$file"
done

cat >inside.sh <<'INSIDE'
game=$1
SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$PWD/mix.raw" "$game" >game.log 2>&1 &
pid=$!
# Each step is waited for rather than timed, so that a loaded machine only makes the run longer: the start,
# the world's load, then its ambience reaching the sound device once the fade into play has begun.
wait_for() {
    for _ in $(seq 1 600); do
        eval "$1" && return 0
        sleep 0.1
    done
    return 1
}
heard() { [ "$(tr -d '\000' <mix.raw 2>/dev/null | wc -c)" -gt 1000 ]; }
wait_for 'grep -q "Application initialized." game.log 2>/dev/null' &&
    wait_for 'grep -q "^loaded$" game.log' &&
    wait_for heard
sleep 0.5
kill -TERM "$pid"
wait "$pid"
INSIDE
xvfb-run -a bash inside.sh "$game"
status=$?
grep -q "Application initialized." game.log || { echo "the game did not start"; cat game.log; exit 1; }
[ $status -eq 0 ] || { echo "the game ended with $status"; cat game.log; exit 1; }
grep -q "^loaded$" game.log || { echo "the start-up world was not loaded"; cat game.log; exit 1; }
if grep -E "Cannot|Warning|Error" game.log | grep -v "Scripts/lang4"; then
    echo "the game reported a fault"
    cat game.log
    exit 1
fi
# 16-bit samples: any byte other than zero means the ambience was heard, which plays only in a world at play.
heard=$(tr -d '\000' <mix.raw | wc -c)
[ "$heard" -gt 1000 ] || { echo "the sound device received only silence"; cat game.log; exit 1; }
exit 0
