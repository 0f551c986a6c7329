#!/usr/bin/env bash
# The results' row of buttons at the game's smallest screen (640 x 480): after a lost mission "Try again",
# "Watch replay" and "To the map" stand side by side on the screen with a gap between each two.
#   results_row.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
screen_size="640 480"
printf 'screensize 640 480\r\nfullscreen 0\r\n' >"$user/config.qsc"
lose_level_03
# uiwhere speaks in the interface's units: the screen is 1200 high and as wide as its shape makes it
# (1600 at 640 x 480), so 2.5 units make a pixel here.
screen_width=1600 screen_height=1200
right=0
for button in GUI_TRYAGAIN GUI_WATCHREPLAY GUI_GOTOMAP; do
    settle "$button"
    [ "$wvisible" = 1 ] || fail "'$button' is not shown: $line"
    [ "$wx" -ge 0 ] && [ $((wx + ww)) -le $screen_width ] && [ $((wy + wh)) -le $screen_height ] ||
        fail "'$button' leaves the screen: $line"
    # Left to right, each at least 8 pixels (20 units) from the one before.
    [ "$right" = 0 ] || [ "$wx" -ge $((right + 20)) ] ||
        fail "'$button' at $wx has no gap after the button ending at $right"
    right=$((wx + ww))
done
# The gap is the button's own: the middle of each button still presses it.
click GUI_WATCHREPLAY
expect_screen 15 1
prop "" CurrentLevel
[ "$value" = level_03 ] || fail "the replay plays '$value'"
menu_end
echo "results_row: passed"
