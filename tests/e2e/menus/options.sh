#!/usr/bin/env bash
# Options: the check boxes show the engine's settings; the cursor box alone changes the configuration
# without a graphics reset; the effects slider pressed 119 units from its left gives half the volume; full
# screen and resolution are written and rebuild the graphics once, after which the menu comes back on the
# main menu without the logos.
#   options.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
user_file profile0.qsc 'sp "PlayerName" "Ann"'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"

resets() {
    grep -c '^Qorn: Config loaded.' "$log"
}

menu_start
expect_screen 5 10
click GUI_OPTIONS
expect_screen 12 1
expect_checked GUI_FULLSCREEN 0 "full screen checked in a window"
expect_checked GUI_HIRES 0 "high resolution checked at 1024 x 768"
expect_checked GUI_CUSTOMC 1 "custom cursors unchecked"
click GUI_CUSTOMC
expect_checked GUI_CUSTOMC 0 "the cursor box did not toggle"
click SfxSlider 119 13
where SfxBar
[ "$ww" = 119 ] || fail "the effects bar is $ww wide"
# Held and dragged to the slider's end and past it, the music stays at full volume.
settle MusicSlider
send "@mouse $((wx + 10)) $((wy + 13))"
send "@down 0"
send "@mouse $((wx + 120)) $((wy + 13))"
send "@mouse $((wx + 238)) $((wy + 13))"
send "@mouse $((wx + 400)) $((wy + 13))"
send "@up 0"
where MusicBar
[ "$ww" = 238 ] || fail "the music bar is $ww wide after a drag past its end"
click GUI_OK
expect_screen 5 1
menu_end
expect_file_line config.qsc "MusicVolume 1.00"
expect_file_line config.qsc "customcursors 0"
expect_file_line config.qsc "SFXVolume 0.50"
expect_file_line config.qsc "fullscreen 0"
expect_file_line config.qsc "screensize 1024 768"
[ "$(resets)" = 1 ] || fail "the graphics were rebuilt"

: >"$log"
menu_start
expect_screen 5 10
click GUI_OPTIONS
expect_screen 12 1
click GUI_FULLSCREEN
click GUI_OK
send "@wait 0.5"
expect_file_line config.qsc "fullscreen 1"
# Leaving high resolution off takes the smaller size by the desktop's aspect: the console's desktop is
# 1920 x 1200, wider than 3 : 2.
expect_file_line config.qsc "screensize 960 600"
[ "$(resets)" = 2 ] || fail "full screen did not rebuild the graphics once"
screen
[ "$screen_now" = 4 ] || [ "$screen_now" = 5 ] || fail "after the reset the menu shows screen $screen_now"
expect_screen 5 5
expect_shown CompanyLogo 0
click GUI_OPTIONS
expect_screen 12 1
expect_checked GUI_FULLSCREEN 1 "full screen unchecked after the reset"
click GUI_HIRES
click GUI_OK
send "@wait 0.5"
expect_file_line config.qsc "screensize 0 0"
expect_screen 5 5
click GUI_OPTIONS
expect_screen 12 1
click GUI_HIRES
click GUI_OK
send "@wait 0.5"
expect_file_line config.qsc "screensize 960 600"
expect_screen 5 5
[ "$(resets)" = 4 ] || fail "$(resets) starts instead of 4"
menu_end
echo "options: passed"
