#!/usr/bin/env bash
# Back to the main menu more than once in a run: every way back from a mission (save and quit, twice, then
# the map's menu button after giving up) loads the menu level again and comes to the main menu, not only
# the first.
#   return_twice.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
profile_file profile0.qsc Ann 'UnlockLevel "level_01"' 'UnlockLevel "multi_01"' 'UnlockBug "ant"'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"

# Pauses the mission being played and saves and quits it: the main menu comes back.
save_and_quit() {
    expect_mode 4
    send "@key 1"
    expect_screen 16 1
    click GUI_SAVEQUIT
    expect_screen 5 10
}

menu_start
expect_screen 5 10
play_from_map level_01
expect_screen 15 1
save_and_quit
for visit in second third; do
    click GUI_PLAYSTORY
    expect_screen 19 1
    click GUI_YES
    expect_screen 15 1
    save_and_quit
done

# Given up, the mission's results lead to the map, and the map's menu button to the main menu.
click GUI_PLAYSTORY
expect_screen 19 1
click GUI_YES
expect_screen 15 1
expect_mode 4
send "@key 1"
expect_screen 16 1
click GUI_ABORT
expect_screen 17 1
click GUI_YES
expect_screen 7 1
send "@wait 3"
click GUI_GOTOMAP
open_map
click GUI_MENU
expect_screen 5 10
menu_end
echo "return twice: passed"
