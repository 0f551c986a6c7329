#!/usr/bin/env bash
# The newer settings of the options: an old config.qsc without their lines shows the defaults; the game
# speed and colour-blind boxes and the window size list (the display's modes, largest first) are written to
# config.qsc and read back at the next start; a one-player mission then plays at twice the speed with the
# HUD's "×2" shown and the pause panel's box turning it off; a challenge keeps real time.
#   settings.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
user_file profile0.qsc 'UnlockLevel "level_01"
UnlockLevel "challenge_01"
sp "PlayerName" "Ann"'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"
times=$'\xd7'

resets() {
    grep -c '^Qorn: Config loaded.' "$log"
}
# The mission clock's seconds, from the title's last line ("m:ss"; it may count down).
clock_seconds() {
    where TitleText
    local clock=${wtext##*\\n}
    clock=$(sed -E 's/#[CcOo].//g' <<<"$clock")
    seconds=$((10#${clock%%:*} * 60 + 10#${clock##*:}))
}
# How far the mission clock moves while the console waits that many seconds: sets elapsed.
clock_run() {
    clock_seconds
    local before=$seconds
    send "@wait $1"
    clock_seconds
    elapsed=$((seconds > before ? seconds - before : before - seconds))
}

menu_start
expect_screen 5 10
click GUI_OPTIONS
expect_screen 12 1
expect_checked GUI_GAMESPEED 0 "double speed checked by an old config.qsc"
expect_checked GUI_COLOURBLIND 0 "the colour-blind palette on by an old config.qsc"
expect_text WindowSize "1024 $times 768"
click GUI_GAMESPEED
click GUI_COLOURBLIND
expect_checked GUI_GAMESPEED 1 "the game speed box did not toggle"
expect_checked GUI_COLOURBLIND 1 "the colour-blind box did not toggle"
# The console's display lists 1920 x 1200 and common sizes below it; the list steps to the next smaller
# and from the smallest back to the largest.
click WindowSize
expect_text WindowSize "800 $times 600"
click WindowSize
expect_text WindowSize "1920 $times 1200"
click WindowSize
click WindowSize
expect_text WindowSize "1600 $times 900"
click GUI_OK
send "@wait 0.5"
expect_file_line config.qsc "screensize 1600 900"
expect_file_line config.qsc "fullscreen 0"
expect_file_line config.qsc "gamespeed 2"
expect_file_line config.qsc "colourblind 1"
[ "$(resets)" = 2 ] || fail "the new size did not rebuild the graphics once"
# High resolution chosen after a size: the list shows the desktop's size and config.qsc gets 0 0.
expect_screen 5 5
click GUI_OPTIONS
expect_screen 12 1
expect_text WindowSize "1600 $times 900"
click GUI_HIRES
expect_text WindowSize "1920 $times 1200"
click GUI_OK
send "@wait 0.5"
expect_file_line config.qsc "screensize 0 0"
menu_end

# Read back at the next start.
: >"$log"
menu_start
expect_screen 5 10
click GUI_OPTIONS
expect_screen 12 1
expect_checked GUI_GAMESPEED 1 "double speed was not read back"
expect_checked GUI_COLOURBLIND 1 "the colour-blind palette was not read back"
expect_checked GUI_HIRES 1 "high resolution was not read back"
click GUI_OK
expect_screen 5 1

# A one-player mission at double speed: the mark shows and the mission clock runs twice as fast.
play_from_map level_01
expect_mode 4 10
expect_shown SpeedText 1
expect_text SpeedText "${times}2"
clock_run 3
[ $elapsed -ge 5 ] && [ $elapsed -le 7 ] || fail "the clock ran $elapsed s in 3 s at double speed"
# The pause panel's box turns it off for the mission and for config.qsc.
send "@key 1"
expect_screen 16 0
where PauseGameSpeed && [ "$wchecked" = 1 ] && [ "$wenabled" = 1 ] || fail "the pause panel's box: $line"
click PauseGameSpeed
send "@key 1"
expect_screen 15 1
expect_shown SpeedText 0
clock_run 3
[ $elapsed -ge 2 ] && [ $elapsed -le 4 ] || fail "the clock ran $elapsed s in 3 s at normal speed"
send "@key 1"
expect_screen 16 0
click PauseGameSpeed
click GUI_ABORT
expect_screen 17 1
click GUI_YES
expect_screen 7 1
send "@wait 1.5"
click GUI_GOTOMAP

# A challenge's time is its score: it keeps real time, without the mark, the pause box greyed.
open_map
click_map challenge_01
expect_mode 4 10
expect_shown SpeedText 0
send "@key 1"
expect_screen 16 0
expect_enabled PauseGameSpeed 0
menu_end
expect_file_line config.qsc "gamespeed 2"
echo "settings: passed"
