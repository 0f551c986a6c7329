#!/usr/bin/env bash
# A first start: no profile, so the name screen comes within 8 s; the typed name becomes profile0 with the
# default unlocks, config.qsc remembers it, and the main menu welcomes the newcomer; from the next visit
# on (back from the options, or after a restart) it welcomes the player back.
#   new_player.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"

menu_start
expect_screen 14 8
expect_enabled GUI_OK 0
send "@type Ann"
send "@key 28"
expect_screen 5 1
expect_text WelcomeText "Welcome, #o4#O4Ann#o0#O0!"
click GUI_OPTIONS
expect_screen 12 2
click GUI_OK
expect_screen 5 2
expect_text WelcomeText "Welcome back, #o4#O4Ann#o0#O0!"
menu_end
expect_file_line profile0.qsc 'sp "PlayerName" "Ann"'
expect_file_line profile0.qsc 'MissionInProgress 0'
for unlock in 'UnlockLevel "level_01"' 'UnlockLevel "multi_01"' 'UnlockBug "ant"' 'UnlockBug "bee"' \
    'UnlockBug "littlebeetle"'; do
    expect_file_line profile0.qsc "$unlock"
done
expect_file_line config.qsc "LastProfile profile0"

# The next start goes through the logos to the main menu and greets the same player.
menu_start
expect_screen 5 10
expect_text WelcomeText "Welcome back, #o4#O4Ann#o0#O0!"
menu_end
echo "new player: passed"
