#!/usr/bin/env bash
# Watching a replay from the results: a lost rescue offers "GUI_WATCHREPLAY" beside try again; it plays the
# mission again with the HUD while the player's keys do nothing but pause (Escape) and choose the speed, and
# ends in the same defeat, booked only once. The replay file lies in the user folder's Replays.
#   watch_replay.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
lose_level_03
expect_shown GUI_TRYAGAIN 1
expect_shown GUI_WATCHREPLAY 1
sync_console
replays=("$user"/Replays/*_level_03.qsc)
[ -f "${replays[0]}" ] || fail "no replay of level_03 in $user/Replays"
grep -q '^End [0-9]* 0 ' "${replays[0]}" || fail "the replay does not end in a defeat"

click GUI_WATCHREPLAY
expect_screen 15 1
prop "" CurrentLevel
[ "$value" = level_03 ] || fail "the replay plays '$value'"
expect_mode 4 10
# The slot keys of the player do nothing; Escape holds the replay on the pause screen (with nothing to save),
# and again goes on.
send "@key 30"
send "@key 1"
expect_screen 16 0
expect_enabled GUI_SAVEQUIT 0
prop "" ReplayTick
held=$value
send "@wait 2"
prop "" ReplayTick
[ "$value" = "$held" ] || fail "the held replay went on: $held, then $value"
send "@key 1"
expect_screen 15 1
send "@wait 1"
prop "" ReplayTick
[ "${value%%.*}" -gt "${held%%.*}" ] || fail "the replay did not go on after the pause: $held, then $value"
# "4": four times as fast.
send "@key 5"
expect_screen 7 20
[ "$(grep -c '^Defeat: GUI_TIMEUP$' "$log")" = 2 ] || fail "the replay did not end in the same defeat"
send "@wait 1.5"
click GUI_GOTOMAP
sync_console
[ "$(profile_value profile0.qsc TotalLosses)" = 1.0000000000 ] || fail "the watched replay was booked"
menu_end
echo "watch_replay: passed"
