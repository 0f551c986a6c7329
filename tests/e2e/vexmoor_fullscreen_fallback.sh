#!/usr/bin/env bash
# A full-screen back buffer the device cannot make: the window still opens over the desktop, the device says why it fails, and the game falls back to a window.
set -u
game=$(realpath "$1")
source "$(dirname "$0")/game_session.sh"
export SDL_AUDIODRIVER=dummy
mkdir -p xdg/Tessaverde/Vexmoor
printf 'screensize 100000 100000\r\nfullscreen 1\r\n' >xdg/Tessaverde/Vexmoor/config.qsc
"$game" >game.log 2>&1 &
pid=$!
fail() {
    echo "$1"
    cat game.log
    exit 1
}
wait_for_startup game.log || fail "the game did not start"
stop_game
status=$?
[ $status -eq 0 ] || fail "the game ended with $status"
grep -q "Fatal Error!" game.log && fail "a fatal error was shown"
for line in "Screen[SCREEN]: Fullscreen 100000X100000." "Screen[SCREEN]: Trying windowed mode..." \
    "Screen[SCREEN]: Device successfully created."; do
    grep -qxF -- "$line" game.log || fail "missing line: $line"
done
grep -qE '^Screen\[SCREEN\]: Window [0-9]+X[0-9]+\.$' game.log || fail "no window size was logged"
grep -q '^Screen\[SCREEN\]: Warning: Cannot create the device\. .' game.log || fail "the device's reason was not logged"
exit 0
