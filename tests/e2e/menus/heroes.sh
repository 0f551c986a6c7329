#!/usr/bin/env bash
# The hero choice: 990 essence and 30 earned count past 1000 and ask for a hero; the choice returns to the
# results, which book nothing twice; with two heroes owned only the last is offered.
#   heroes.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
profile_file profile0.qsc Ann 'UnlockLevel "level_01"' 'UnlockBug "ant"' 'sp "TotalEssence" 990'
profile_file profile1.qsc Bo 'UnlockLevel "level_01"' 'UnlockBug "ant"' 'UnlockBug "beetlehero"' \
    'UnlockBug "toxichero"' 'sp "TotalEssence" 2990'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"

# Plays level_01 from the map, earning essence, until the results count past the threshold.
win_with_essence() {
    play_from_map level_01
    expect_mode 4 10
    send "GameWorld/Player0/sp EssenceCount $1"
    expect_screen 7 20
    expect_screen 20 6
}

menu_start
expect_screen 5 10
win_with_essence 30
expect_text QuestionTitle "Enough essence! Choose a hero to join you."
for hero in Hero0 Hero1 Hero2; do
    expect_enabled $hero 1
done
expect_shown GUI_YES 0
click Hero0
expect_screen 7 1
send "@wait 3"
sync_console
[ "$(profile_value profile0.qsc TotalEssence)" = 1020.0000000000 ] || fail "TotalEssence is not 1020"
click GUI_GOTOMAP
expect_screen 6 1
expect_file_line profile0.qsc 'UnlockBug "beetlehero"'
sync_console
[ "$(profile_value profile0.qsc TotalEssence)" = 1020.0000000000 ] || fail "the mission was booked twice"
[ "$(profile_value profile0.qsc TotalWins)" = 1.0000000000 ] || fail "TotalWins is not 1"
expect_file_line profile0.qsc 'AddMedal 2 1'

# Bo owns two heroes: only the third is offered.
click GUI_MENU
expect_screen 5 5
click GUI_CHANGEPLAYER
expect_screen 13 1
click Slot1
expect_screen 5 1
win_with_essence 30
expect_text QuestionTitle "The last hero is ready to join you!"
expect_enabled Hero0 0
expect_enabled Hero1 0
expect_enabled Hero2 1
click Hero2
expect_screen 7 1
click GUI_GOTOMAP
expect_screen 6 1
expect_file_line profile1.qsc 'UnlockBug "wasphero"'
menu_end
echo "heroes: passed"
