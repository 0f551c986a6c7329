#!/usr/bin/env bash
# Name entry: at most 14 characters, '"', '#' and '\'' and control characters refused, blanks alone or a
# taken name leave OK disabled (a taken one shows GUI_EXISTS), backspace and Delete remove a whole
# extended character, and Enter types nothing.
#   name_entry.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
user_file profile0.qsc 'sp "PlayerName" "Maya"'

menu_start
# A profile exists but none is remembered: the profile screen, with Maya and an empty slot.
expect_screen 13 8
expect_text Slot0 Maya
click Slot1
expect_screen 14 1
expect_enabled GUI_BACK 1

send "@type ABCDEFGHIJKLMNOPQ"
typed_name
[ "$typed" = ABCDEFGHIJKLMN ] || fail "a long name is '$typed'"
expect_enabled GUI_OK 1
send "@type \\b\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b\\b"
typed_name
[ -z "$typed" ] || fail "backspace left '$typed'"

send "@type \"#'"
send "@type \\r"
typed_name
[ -z "$typed" ] || fail "refused characters were typed: '$typed'"
expect_logged '^MenuInterface\[MENUINTERFACE\]: 0022 = 34$'
expect_logged '^MenuInterface\[MENUINTERFACE\]: 000D = 0$'
expect_enabled GUI_OK 0

send "@type    "
typed_name
[ "$typed" = "   " ] || fail "blanks typed as '$typed'"
expect_enabled GUI_OK 0
send "@key 211"
send "@key 211"
send "@key 211"

# The name of a profile that exists.
send "@type Maya"
send "@wait 0.6"
expect_enabled GUI_OK 0
expect_shown GUI_EXISTS 1
send "@key 28"
expect_screen 14 0
send "@key 211"
send "@wait 0.6"
expect_shown GUI_EXISTS 0
expect_enabled GUI_OK 1
send "@type \\b\\b\\b"

# An extended character (three bytes in the name) goes with one backspace or one Delete.
send "@type aő"
typed_name
[ "${#typed}" = 4 ] || fail "'aő' is ${#typed} bytes"
send "@key 211"
typed_name
[ "$typed" = a ] || fail "Delete left '$typed'"
send "@type ő"
send "@type \\b"
typed_name
[ "$typed" = a ] || fail "backspace left '$typed'"

send "@type l"
click GUI_OK
expect_screen 5 1
expect_text WelcomeText "Welcome, #o4#O4al#o0#O0!"
menu_end
expect_file_line profile1.qsc 'sp "PlayerName" "al"'
echo "name entry: passed"
