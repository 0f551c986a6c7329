#!/usr/bin/env bash
# The keys players try first: Escape skips the logos (and so does a click), Escape goes back from the
# options and the profile list and says no to a question, Enter says yes, F1 opens the help in a mission,
# F12 writes a PNG screenshot into the user folder and logs its path, Alt+Enter toggles full screen as the
# options do. Keys come as taps within one tick, as a fast player's would.
#   player_keys.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
user_file profile0.qsc 'UnlockLevel "level_01"
sp "PlayerName" "Ann"'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"

resets() {
    grep -c '^Qorn: Config loaded.' "$log"
}

menu_start
expect_screen 2 1
send "@tap 1"
# The logo is skipped: 4 waits for the menu level, then the main menu follows.
screen
[ "$screen_now" = 4 ] || [ "$screen_now" = 5 ] || fail "Escape on the logo left screen $screen_now"
expect_screen 5 3
click GUI_OPTIONS
expect_screen 12 1
send "@tap 1"
expect_screen 5 1
click GUI_CHANGEPLAYER
expect_screen 13 1
send "@tap 1"
expect_screen 5 1

# F12: the next frame is a PNG in the user folder's Screenshots, its path logged; a second one takes the
# next number.
send "@tap 88"
send "@wait 0.01"
expect_line "Screenshot saved: .*/Screenshots/screenshot-0001.png"
send "@tap 88"
send "@wait 0.01"
expect_line "Screenshot saved: .*/Screenshots/screenshot-0002.png"
[ "$(head -c 8 "$user/Screenshots/screenshot-0001.png" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] ||
    fail "the screenshot is no PNG"

# In a mission F1 opens the help, Escape closes it; the abort question: Escape says no, Enter yes.
play_from_map level_01
expect_screen 15 1
send "@wait 3"
send "@tap 59"
expect_screen 22 1
send "@tap 1"
expect_screen 15 1
send "@tap 1"
expect_screen 16 1
click GUI_ABORT
expect_screen 17 1
send "@tap 1"
expect_screen 16 1
click GUI_ABORT
expect_screen 17 1
send "@tap 28"
send "@wait 0.5"
screen
[ "$screen_now" != 17 ] && [ "$screen_now" != 16 ] && [ "$screen_now" != 15 ] ||
    fail "Enter did not give the mission up: screen $screen_now"

# Alt+Enter: full screen written and the graphics rebuilt once, as the options' check box does.
send "@tap 56 28"
send "@wait 0.5"
expect_file_line config.qsc "fullscreen 1"
expect_file_line config.qsc "screensize 1024 768"
[ "$(resets)" = 2 ] || fail "Alt+Enter rebuilt the graphics $(($(resets) - 1)) times"
send "@tap 184 28"
send "@wait 0.5"
expect_file_line config.qsc "fullscreen 0"
menu_end

# A click skips the logos too.
: >"$log"
menu_start
expect_screen 2 1
send "@click 0"
screen
[ "$screen_now" = 4 ] || [ "$screen_now" = 5 ] || fail "a click on the logo left screen $screen_now"
menu_end
echo "player_keys: passed"
