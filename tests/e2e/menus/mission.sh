#!/usr/bin/env bash
# A mission from the menus: Escape (or space) pauses and stops the clock, Escape or space resumes; save and
# quit writes the mission and returns to the main menu; closing the window in the menus keeps the saved
# mission; after a restart the campaign asks to continue it, and it goes on with its nectar, which it does
# not count as gathered, and a win after it is booked once. In two-player
# games space does not pause and the mission cannot be saved.
#   mission.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
user_file profile0.qsc 'UnlockLevel "level_01"
UnlockLevel "multi_01"
sp "PlayerName" "Ann"'
user_file profile1.qsc 'UnlockLevel "level_01"
UnlockLevel "multi_01"
sp "PlayerName" "Bo"'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"

# Waits until the in-game interface plays the mission (mode 4).
expect_playing() {
    local tries=0
    while :; do
        prop Interface/GameInterface Mode
        [ "${value%%.*}" = 4 ] && return 0
        tries=$((tries + 1))
        [ $tries -lt 40 ] || fail "the mission does not play (mode $value)"
        send "@wait 0.25"
    done
}
clock_text() {
    where TitleText
    clock=${wtext##*\\n}
}

menu_start
expect_screen 5 10
play_from_map level_01
expect_screen 15 1
expect_playing
prop "" CurrentLevel
[ "$value" = level_01 ] || fail "the campaign started '$value'"

send "@key 1"
expect_screen 16 0
clock_text
paused=$clock
send "@wait 2"
clock_text
[ "$clock" = "$paused" ] || fail "the mission's clock ran on in the pause: $paused, then $clock"
send "@key 1"
expect_screen 15 0
send "@key 57"
expect_screen 16 0
send "@key 57"
expect_screen 15 0
send "@wait 1.5"
clock_text
[ "$clock" != "$paused" ] || fail "the mission's clock stands after the pause"

# Help: six pages, the first without a way back and the last without a way on.
click GUI_HELP
expect_screen 22 1
expect_text HelpPageTitle 'Page 1/6\nNectar and flowers'
expect_enabled GUI_HELP_PREV 0
for page in 2 3 4 5 6; do
    click GUI_HELP_NEXT
done
where HelpPageTitle
case "$wtext" in 'Page 6/6\n'*) ;; *) fail "the last page's title is '$wtext'" ;; esac
expect_enabled GUI_HELP_NEXT 0
expect_enabled GUI_HELP_PREV 1
click GUI_OK
expect_screen 15 1

send "GameWorld/Player0/sp NectarCount 77"
click GUI_MENU
expect_screen 16 1
expect_enabled GUI_SAVEQUIT 1
click GUI_SAVEQUIT
expect_screen 5 10
expect_logged '^Game\[GAME\]: Game saved\.$'
sync_console
[ "$(head -n 1 "$user/profile0.qsc" | tr -d '\r')" = "MissionInProgress 1" ] || fail "profile0.qsc does not begin MissionInProgress 1"
[ -f "$user/profile0_level.qsc" ] && [ -f "$user/profile0_world.qsc" ] || fail "the mission files are missing"
played=$(tr -d '\r' <"$user/profile0.qsc" | sed -n 's/^sp "PlayTime" //p')
awk -v p="$played" 'BEGIN { exit !(p >= 3) }' || fail "PlayTime is $played after some seconds of play"

# Closing the window in the main menu keeps the saved mission.
menu_end "@close"
expect_file_line profile0.qsc "MissionInProgress 1"
[ -f "$user/profile0_level.qsc" ] || fail "closing the window lost the saved mission"

menu_start
expect_screen 5 10
click GUI_PLAYSTORY
expect_screen 19 1
click GUI_YES
expect_screen 15 1
expect_playing
prop GameWorld/Player0 NectarCount
[ "${value%%.*}" = 77 ] || fail "the continued mission has $value nectar"

# A mission continued from the main menu (the map skipped) can be saved too; closing the window while
# the abort is asked saves it.
send "@key 1"
expect_screen 16 0
expect_enabled GUI_SAVEQUIT 1
click GUI_ABORT
expect_screen 17 1
menu_end "@close"
[ "$(grep -c '^Game\[GAME\]: Game saved\.$' "$log")" = 2 ] || fail "closing the window on the question did not save"
expect_file_line profile0.qsc "MissionInProgress 1"

# Continued once more and won: the restored nectar was not gathered, and the mission is booked once.
menu_start
expect_screen 5 10
click GUI_PLAYSTORY
expect_screen 19 1
click GUI_YES
expect_playing
expect_screen 7 20
where StatusLeft
case "$wtext" in *'Nectar gathered: 0\n'*) ;; *) fail "the results count restored nectar as gathered: $wtext" ;; esac
send "@wait 2.5"
expect_file_line profile0.qsc 'AddMedal 2 1'
expect_file_line profile0.qsc 'CompleteLevel "level_01"'
expect_file_line profile0.qsc "MissionInProgress 0"
[ "$(profile_value profile0.qsc TotalWins)" = 1.0000000000 ] || fail "the continued win was not booked once"
menu_end

# Two players: space does nothing, Escape pauses, and the mission cannot be saved.
menu_start
expect_screen 5 10
click GUI_2PLAYER
expect_screen 13 1
expect_enabled Slot0 0
expect_enabled Delete0 0
click Slot1
open_map
click_map multi_01
expect_screen 15 1
expect_playing
prop "" CurrentLevel
[ "$value" = multi_01 ] || fail "the two-player game started '$value'"
send "@key 57"
expect_screen 15 0
send "@key 1"
expect_screen 16 0
expect_enabled GUI_SAVEQUIT 0
send "@key 57"
expect_screen 16 0
send "@key 1"
expect_screen 15 0
menu_end
echo "mission: passed"
