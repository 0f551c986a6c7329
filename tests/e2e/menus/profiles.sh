#!/usr/bin/env bash
# New profiles take the lowest free file name, never an existing file's; deleting asks first, "GUI_NO"
# changes nothing, "GUI_YES" removes the profile with its mission saves for good, even when the window is
# closed afterwards.
#   profiles.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
user_file profile0.qsc 'sp "PlayerName" "Ann"'
user_file profile2.qsc 'MissionInProgress 1
sp "PlayerName" "Cid"'
user_file profile2_level.qsc 'sp "Type" "battle"'
user_file profile2_world.qsc ''
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"
cp "$user/profile2.qsc" "$scratch/cid"

menu_start
expect_screen 5 10
# The empty slot sits below the profiles: Ann, Cid, then Ann, Bo, Cid.
for entry in Bo:Slot2 Dee:Slot3; do
    name=${entry%%:*}
    click GUI_CHANGEPLAYER
    expect_screen 13 1
    expect_text "${entry#*:}" "New player"
    click "${entry#*:}"
    expect_screen 14 1
    send "@type $name"
    send "@key 28"
    expect_screen 5 1
done
expect_file_line profile1.qsc 'sp "PlayerName" "Bo"'
expect_file_line profile3.qsc 'sp "PlayerName" "Dee"'
cmp -s "$user/profile2.qsc" "$scratch/cid" || fail "profile2.qsc was written over"
expect_file_line config.qsc "LastProfile profile3"

# Deleting Cid (slot 2): "GUI_NO" leaves the player, the files and config.qsc as they are.
click GUI_CHANGEPLAYER
expect_screen 13 1
expect_text Slot2 Cid
cp "$user/config.qsc" "$scratch/config"
click Delete2
expect_screen 21 1
where QuestionText
case "$wtext" in *Cid) ;; *) fail "the question does not name Cid: $wtext" ;; esac
click GUI_NO
expect_screen 13 1
cmp -s "$user/config.qsc" "$scratch/config" || fail "GUI_NO changed config.qsc"
[ -f "$user/profile2.qsc" ] || fail "GUI_NO deleted the profile"

click Delete2
expect_screen 21 1
click GUI_YES
expect_screen 13 1
for file in profile2.qsc profile2_level.qsc profile2_world.qsc; do
    [ ! -e "$user/$file" ] || fail "$file is still there"
done
expect_text Slot2 Dee
expect_text Slot3 "New player"
expect_enabled GUI_BACK 0
cmp -s "$user/config.qsc" "$scratch/config" || fail "deleting another player changed config.qsc"
menu_end "@close"
[ ! -e "$user/profile2.qsc" ] || fail "closing the window wrote the deleted profile again"
expect_file_line config.qsc "LastProfile profile3"
echo "profiles: passed"
