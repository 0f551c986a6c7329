#!/usr/bin/env bash
# The game started with no display and no video driver named: it says so on standard error and ends with a failure status of its own, not killed by a signal, instead of running unseen.
set -u
game=$(realpath "$1")
source "$(dirname "$0")/game_session.sh"
mkdir -p runtime
unset SDL_VIDEODRIVER DISPLAY WAYLAND_DISPLAY
export XDG_RUNTIME_DIR="$scratch/runtime" SDL_AUDIODRIVER=dummy
timeout 20 "$game" >game.log 2>errors.log
status=$?
fail() {
    echo "$1"
    cat game.log errors.log
    exit 1
}
[ $status -eq 124 ] && fail "the game was still running after 20 seconds"
[ $status -eq 0 ] && fail "the game ended with 0"
[ $status -gt 128 ] && fail "the game was ended by signal $((status - 128)) instead of ending itself"
grep -q "^Fatal Error!: No display found\." errors.log || fail "no word of the missing display on standard error"
grep -q "Application not started" game.log || fail "the log does not say the game's own start-up was left out"
exit 0
