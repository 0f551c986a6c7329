#!/usr/bin/env bash
# The campaign from a fresh profile: the map's first hint and its "start here" label, hidden two-player
# buttons and a locked level that only says so; winning level_01 books its completion, the levels it unlocks,
# the hive medal, a win and the time played; the map then shows the completion and the new missions once;
# a completed level asks before it starts again; and the progress is there after a restart.
#   map.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
profile_file profile0.qsc Ann 'UnlockLevel "level_01"' 'UnlockLevel "multi_01"' 'UnlockBug "ant"'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"

menu_start
expect_screen 5 10
click GUI_PLAYSTORY
open_map
expect_text MapHint "Welcome to the meadow! Your first mission is waiting: click the glowing marker."
expect_text ztext_level_01 "Start here!"
expect_shown ztext_level_01 1
expect_shown xcomp_level_01 1
expect_shown multi_01 0
expect_shown level_02 1
expect_enabled level_02 0
aim level_02
send "@wait 0.3"
expect_text MapTooltipTitle Locked
expect_text MapTooltipBody " "
# Only the title shows, beside the cursor (within a unit: the pointer moves by whole pixels).
near() { [ $(($1 - $2)) -ge -1 ] && [ $(($1 - $2)) -le 1 ]; }
where MapTooltip
near "$wx" $((ax + 48)) && near "$wy" $((ay - 32)) ||
    fail "the locked tooltip stands at $wx $wy, the cursor at $ax $ay"
# An open mission's tooltip: its name and briefing in the box beside the cursor, kept 16 units from the top.
aim level_01
send "@wait 0.3"
expect_text MapTooltipTitle "First Harvest"
where MapTooltip
near "$wx" $((ax + 48)) && [ "$wy" = 16 ] || fail "the tooltip stands at $wx $wy, the cursor at $ax $ay"

click_map level_01
expect_screen 15 1
prop "" CurrentLevel
[ "$value" = level_01 ] || fail "the map started '$value'"
expect_mode 4 10
# The defence holds for 8 s; the banner shows 4 s; then the results.
expect_screen 7 20
expect_logged '^Victory: GUI_SURVIVED$'
expect_logged '^Medal: 2$'
# Booked after a second, the medal shown after two.
send "@wait 2.5"
for line in 'CompleteLevel "level_01"' 'UnlockLevel "level_02"' 'UnlockLevel "level_03"' 'AddMedal 2 1'; do
    expect_file_line profile0.qsc "$line"
done
expect_no_file_line profile0.qsc 'UnlockLevel "level_04"'
sync_console
[ "$(profile_value profile0.qsc TotalWins)" = 1.0000000000 ] || fail "TotalWins is not 1"
played=$(profile_value profile0.qsc PlayTime)
awk -v p="$played" 'BEGIN { exit !(p >= 8) }' || fail "PlayTime is $played after the mission"
expect_shown medal2 1
expect_shown GUI_TRYAGAIN 0
# The collection fades in beside the earned medal, each medal within its cell of the row.
send "@wait 3"
right=0
for index in 0 1 2 3 4 5 6 7 8 9; do
    where "medal$index" && [ "$wvisible" = 1 ] || fail "medal$index is not shown: $line"
    [ "$wx" -ge "$right" ] || fail "medal$index at $wx overlaps the one before it, which ends at $right"
    right=$((wx + ww))
done

click GUI_GOTOMAP
open_map
expect_shown xcomp_level_01 1
expect_text ztext_level_02 "New mission!"
expect_text ztext_level_03 "New mission!"
expect_text MapHint "Well done! New missions have opened up. Pick the one you like."
expect_enabled level_02 1
expect_file_line profile0.qsc 'MissionInProgress 0'

# Leaving the map and coming back: what was new is not new any more.
click GUI_MENU
expect_screen 5 5
click GUI_PLAYSTORY
open_map
expect_shown ztext_level_02 0
expect_shown ztext_level_03 0

# A completed level asks first.
click_map level_01
expect_screen 18 1
expect_text QuestionText "Start this mission from the beginning?"
click GUI_NO
open_map
click_map level_01
expect_screen 18 1
click GUI_YES
expect_screen 15 1
expect_mode 4 10
menu_end

# After a restart the progress is still there.
menu_start
expect_screen 5 10
click GUI_PLAYSTORY
open_map
expect_shown xcomp_level_01 1
expect_enabled level_03 1
expect_shown ztext_level_03 0
menu_end
echo "map: passed"
