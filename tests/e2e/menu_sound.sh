#!/usr/bin/env bash
# The game started beside the generated Data folder plays its title music and the field's ambience: the sound device receives more than silence.
set -u
game=$(realpath "$1")
data=$(realpath "$2")
source "$(dirname "$0")/game_session.sh"
ln -s "$data" Data

SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$scratch/mix.raw" "$game" >game.log 2>&1 &
pid=$!
wait_for_startup game.log || { echo "the game did not start"; cat game.log; exit 1; }
sleep 1
kill -TERM "$pid"
wait "$pid"
status=$?
pid=""
[ $status -eq 0 ] || { echo "the game ended with $status"; cat game.log; exit 1; }
grep -E "Cannot (open|read)" game.log && { echo "a sound could not be played"; exit 1; }
# 16-bit samples: any byte other than zero means something was heard.
heard=$(tr -d '\000' <"$scratch/mix.raw" | wc -c)
[ "$heard" -gt 1000 ] || { echo "the sound device received only silence"; exit 1; }
exit 0
