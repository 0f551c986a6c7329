#!/usr/bin/env bash
# The editor link between real processes, without a display (SDL's offscreen driver): a stand-in editor
# starts the game, hears "start" and the console, sends lines that load a world in edit mode and gets its
# tree; it then goes away as a killed editor would, the game keeps running, a new editor is greeted with
# "start" within two seconds and ends the game with "quit" twice.
#   editor_link.sh <vexmoor> <qorn_fake_editor> <generated Data folder>
set -u
game=$(realpath "$1")
fake=$(realpath "$2")
data=$(realpath "$3")
source "$(dirname "$0")/game_session.sh"
make_editor_data "$data" WP1 WP2
ln -s "$game" vexmoor

cat >first.lines <<'LINES'
@wait-tag start 20
@wait-tag consoleoutput Application initialized. 1
*/Editor/EditMode 1
*/LoadWorld editor_test
@wait-tag treedata WP1 10
@drop
@wait-exit 30
LINES
cat >second.lines <<'LINES'
@wait-tag start 2
quit
quit
LINES

: >first.log
"$fake" --launch ./vexmoor --lines first.lines >first.log 2>&1 &
first=$!
for _ in $(seq 1 300); do
    grep -q "^\[fake\] dropped" first.log && break
    kill -0 "$first" 2>/dev/null || break
    sleep 0.1
done
grep -q "^\[fake\] dropped" first.log || { echo "the first editor did not get its tree"; cat first.log; exit 1; }
pid=$(sed -n 's/^\[fake\] launched \([0-9]*\)$/\1/p' first.log)
sleep 0.5
kill -0 "$pid" 2>/dev/null || { echo "the game ended with its editor"; cat first.log; exit 1; }

"$fake" --lines second.lines >second.log 2>&1
status=$?
[ $status -eq 0 ] || { echo "the second editor failed ($status)"; cat second.log; cat first.log; exit 1; }
quit_at=$(date +%s.%N)
wait "$first"
status=$?
ended_at=$(date +%s.%N)
pid=""
[ $status -eq 0 ] || { echo "the game did not end cleanly"; cat first.log; exit 1; }
grep -q "^\[fake\] exit 0$" first.log || { echo "the game's exit code"; cat first.log; exit 1; }
awk -v a="$quit_at" -v b="$ended_at" 'BEGIN { exit !(b - a <= 5.0) }' ||
    { echo "the game took more than five seconds to end"; exit 1; }
# The game logged the lost link (its console goes to the first editor's output too), but no editor heard it.
grep -q "^Game\[GAME\]: Warning: Editor link closed.$" first.log || { echo "no word of the lost link"; exit 1; }
grep -q "^\[editor\] | .*Editor link closed" first.log second.log &&
    { echo "the closed link's own warning reached an editor"; exit 1; }
exit 0
