#!/usr/bin/env bash
# A screen wider than the whole map: the map stands in the middle whatever the cursor does, and the status
# panel, the essence line, the question panel and the hero buttons stand together in the middle. A profile
# past 1000 essence without a hero is asked for one as soon as the results have booked the mission (closing
# the window during the choice loses no mission), and asked again after the next one.
#   wide.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
# 2400 x 800 pixels: 3600 units wide, so the panels (1100 wide) begin at 1250.
screen_size="2400 800"
profile_file profile0.qsc Ann 'UnlockLevel "level_01"' 'UnlockLevel "multi_01"' 'UnlockBug "ant"' \
    'sp "TotalEssence" 1010'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"

expect_left() {
    settle "$1"
    [ "$wx" = "$2" ] || fail "'$1' stands at x $wx, not $2: $line"
}

# Plays level_01 from the map and gives it up: the results, then at once the hero choice.
abort_level_01() {
    play_from_map level_01
    expect_mode 4 10
    send "@key 1"
    expect_screen 16 0
    click GUI_ABORT
    expect_screen 17 1
    click GUI_YES
    expect_screen 7 1
    expect_screen 20 3
}

menu_start
expect_screen 5 10
click GUI_STATS
expect_screen 8 1
expect_left StatusPanel 1250
expect_left EssenceText 1362
click GUI_OK
expect_screen 5 5

click GUI_PLAYSTORY
open_map
for x in 0 1800 3599; do
    send "@mouse $x 600"
    send "@wait 0.1"
    where MapBackground
    [ "$wx" = 734 ] || fail "with the cursor at $x the map stands at x $wx"
done
click GUI_MENU
expect_screen 5 5

abort_level_01
expect_text QuestionTitle "Enough essence! Choose a hero to join you."
expect_left QuestionPanel 1250
expect_left Hero0 1350
expect_left Hero2 1690
# Closed during the choice: asked again after the next mission.
menu_end "@close"
menu_start
expect_screen 5 10
abort_level_01
click Hero1
expect_screen 7 1
click GUI_GOTOMAP
expect_screen 6 1
expect_file_line profile0.qsc 'UnlockBug "toxichero"'
[ "$(profile_value profile0.qsc TotalEssence)" = 1010.0000000000 ] || fail "TotalEssence moved"
[ "$(profile_value profile0.qsc TotalLosses)" = 2.0000000000 ] || fail "the two aborts are not two losses: $(tr -d "\r" <"$user/profile0.qsc")"
menu_end
echo "wide: passed"
