#!/usr/bin/env bash
# The program's options: --help and --version print and leave, a wrong option is refused with status 2, and --windowed --size play one run in a window of that size while config.qsc keeps its own screen lines.
set -u
game=$(realpath "$1")
source "$(dirname "$0")/game_session.sh"
fail() {
    echo "$1"
    cat out.txt err.txt game.log 2>/dev/null
    exit 1
}
"$game" --help >out.txt 2>err.txt || fail "--help ended with a failure"
for option in --windowed "--size W H" --version --help; do
    grep -qF -- "$option" out.txt || fail "--help does not name $option"
done
"$game" --version >out.txt 2>err.txt || fail "--version ended with a failure"
grep -qE '^vexmoor [0-9]+\.[0-9]+\.[0-9]+$' out.txt || fail "--version printed no version"
[ -d xdg ] && fail "--help or --version made the user folder"
for wrong in "--fullscreen" "--size 800" "--size 100 100" "--size 800 six"; do
    # shellcheck disable=SC2086
    "$game" $wrong >out.txt 2>err.txt
    [ $? -eq 2 ] || fail "'$wrong' did not end with status 2"
    grep -q "Try 'vexmoor --help'" err.txt || fail "'$wrong' gave no hint on standard error"
done

# One run windowed at 800 x 600 over a full-screen configuration; closing saves config.qsc.
mkdir -p xdg/Tessaverde/Vexmoor runtime
export XDG_RUNTIME_DIR="$scratch/runtime" SDL_AUDIODRIVER=dummy
printf 'screensize 1024 768\r\nfullscreen 1\r\n' >xdg/Tessaverde/Vexmoor/config.qsc
"$game" --windowed --size 800 600 >game.log 2>&1 &
pid=$!
wait_for_startup game.log || fail "the game did not start"
stop_game
status=$?
[ $status -eq 0 ] || fail "the game ended with $status"
grep -qxF "Screen[SCREEN]: Window 800X600." game.log || fail "the window was not 800 x 600"
grep -qxF "Qorn: This run: windowed, 800 x 600 (config.qsc keeps its own)." game.log || fail "the run's settings were not logged"
head -c 40 xdg/Tessaverde/Vexmoor/config.qsc | grep -q $'^screensize 1024 768\r$' || fail "config.qsc lost its size"
grep -q $'^fullscreen 1\r$' xdg/Tessaverde/Vexmoor/config.qsc || fail "config.qsc lost full screen"
exit 0
