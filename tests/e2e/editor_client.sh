#!/usr/bin/env bash
# The editor program and the game as real processes on SDL's offscreen driver, in a scratch run folder with
# its own data folder: a designer's round of edits ends in a saved world and a game that quits cleanly; a
# killed game is reported and started again; without a game the greeting never comes; a second editor of
# the same data folder is refused.
#   editor_client.sh <vexmoor> <qorn-editor> <generated Data folder>
set -u
game=$(realpath "$1")
editor=$(realpath "$2")
data=$(realpath "$3")
scripts=$(realpath "$(dirname "$0")/editor")
source "$(dirname "$0")/game_session.sh"
# WP2 leads to WP1; nothing leads from WP1 until the editor connects it.
make_editor_data "$data" WP2 WP1

fail() {
    echo "$1"
    [ -f "$2" ] && cat "$2"
    exit 1
}

# The limits here guard against hangs on a loaded machine; the steps' times are printed for people (an idle
# machine runs the round in about fifteen seconds).
timeout 180 "$editor" --engine "$game" --script "$scripts/edit_world.script" >round.log 2>&1
status=$?
grep -E "^\[script\] line [0-9]+ passed: (click \"Quit engine\"|expect-engine-exit|wait-status)" round.log
[ $status -eq 0 ] || fail "the round of edits failed ($status)" round.log
saved=Data/Worlds/edited.qsc
[ -f "$saved" ] || fail "no saved world" round.log
grep -q '^SpawnEntity "Gate" "WAYPOINT"' "$saved" || fail "Gate is not in the saved world" "$saved"
awk '/^> "Gate"/ { inside = 1 } inside && /ConnectTo "WP2"/ { found = 1 } inside && /^\t<\r?$/ { inside = 0 }
     END { exit !found }' "$saved" || fail "Gate does not lead to WP2 in the saved world" "$saved"
grep -qE 'MainGrid|SupportGrid|Flower' "$saved" && fail "the saved world holds grids or the deleted flower" "$saved"
[ -s editor.png ] || fail "no picture of the window" round.log
[ -n "${QORN_EDITOR_PICTURES:-}" ] && cp editor.png "$QORN_EDITOR_PICTURES/"

# The game killed under the editor; meanwhile a second editor of this data folder is refused.
timeout 180 "$editor" --script "$scripts/engine_killed.script" >killed.log 2>&1 &
first=$!
for _ in $(seq 1 600); do
    grep -q "passed: wait-tag start" killed.log && break
    sleep 0.1
done
"$editor" --no-launch --script "$scripts/no_engine.script" >second.log 2>&1
status=$?
[ $status -eq 1 ] || fail "the second editor ended with $status" second.log
grep -qx "Another editor is running." second.log || fail "the second editor did not say why" second.log
wait "$first"
status=$?
[ $status -eq 0 ] || fail "the killed game's script failed ($status)" killed.log
grep -E "^\[script\] line [0-9]+ passed: (kill-engine|wait-status)" killed.log

# No game: the greeting is awaited in vain and the status says why.
timeout 60 "$editor" --no-launch --script "$scripts/no_engine.script" >alone.log 2>&1
status=$?
[ $status -eq 1 ] || fail "waiting for a game that is not there ended with $status" alone.log
grep -q "^\[script\] line 2 failed: wait-tag start 2" alone.log || fail "the failed step is not named" alone.log
grep -qx "\[script\] status: Engine: not running" alone.log || fail "the status is not reported" alone.log
exit 0
