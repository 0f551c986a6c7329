#!/usr/bin/env bash
# Two players: the map shows only the two-player levels, a level either player has unlocked can be played,
# the hint names both players and keeps clear of the map's Menu button; in play each player's name stands
# clear of that player's bug buttons; a time-out with both hives standing is a draw that moves no win or loss; the
# results' catalogue shows the classes lent to both players.
#   twoplayer.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
profile_file profile0.qsc Ann 'UnlockLevel "level_01"' 'UnlockLevel "multi_01"' 'UnlockBug "ant"'
profile_file profile1.qsc Bo 'UnlockLevel "level_01"' 'UnlockLevel "multi_01"' 'UnlockLevel "multi_02"' \
    'UnlockBug "ant"'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"

menu_start
expect_screen 5 10
click GUI_2PLAYER
expect_screen 13 1
expect_text ProfileTitle "Who is the second player?"
click Slot1
open_map
expect_text MapHint "Ann vs. Bo"
expect_apart MapHint GUI_MENU
expect_shown multi_01 1
expect_shown multi_02 1
expect_enabled multi_02 1
expect_shown level_01 0
expect_shown GUI_STATUS 0
click_map multi_02
expect_screen 15 1
prop "" CurrentLevel
[ "$value" = multi_02 ] || fail "the map started '$value'"
expect_mode 4
expect_text PlayerName0 "Ann, keyboard"
expect_text PlayerName1 "Bo, mouse"
expect_apart PlayerName0 Bug0_0
expect_apart PlayerName1 Bug1_0
expect_screen 7 20
expect_logged '^Defeat: GUI_TIMEUP$'
expect_shown GUI_PLAYAGAIN 1
expect_shown GUI_TRYAGAIN 0
expect_shown EssenceText 0
send "@wait 1.5"
sync_console
for file in profile0.qsc profile1.qsc; do
    for counter in TotalWinsMulti TotalLossesMulti TotalWins TotalLosses; do
        [ "$(profile_value $file $counter)" = 0.0000000000 ] || fail "the draw moved $counter of $file"
    done
    played=$(profile_value $file PlayTime)
    awk -v p="$played" 'BEGIN { exit !(p >= 3) }' || fail "$file's PlayTime is $played after a game"
done
# The catalogue shows what either player owns and the classes lent to both in two-player games.
send "@wait 3.5"
aim stinkbug
send "@wait 0.3"
expect_text MapTooltipTitle "Stink Bug"
aim wildbee
send "@wait 0.3"
expect_text MapTooltipTitle Locked
click GUI_GOTOMAP
open_map
menu_end
echo "two players: passed"
