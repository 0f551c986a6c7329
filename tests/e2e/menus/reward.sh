#!/usr/bin/env bash
# A mission's first win pays its "EssenceReward": the line is logged as the mission is won, the results
# book it into "TotalEssence" once, and passing 1000 asks for a hero; a loss pays nothing, and neither
# does a replay of the completed mission (it brings only its kills).
#   reward.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
for level in level_01 level_03; do
    printf 'sp "EssenceReward" 50\r\n' >>"$scratch/Data/Scripts/Levels/$level.qsc"
done
profile_file profile0.qsc Ann 'UnlockLevel "level_01"' 'UnlockLevel "level_03"' 'UnlockBug "ant"' \
    'sp "TotalEssence" 960'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"

# Plays a mission from the open map for 10 s (it is decided by then) with 5 essence of kills; a completed
# one ("again") asks first.
play_from_map() {
    open_map
    click_map "$1"
    if [ "${2:-}" = again ]; then
        expect_screen 18 1
        click GUI_YES
    fi
    expect_mode 4 10
    send "GameWorld/Player0/sp EssenceCount 5"
    prop GameWorld/Player0 EssenceCount
    send "@wait 10"
    prop GameWorld/Player0 EssenceCount
    earned=${value%%.*}
}
rewards_logged() {
    sync_console
    grep -c '^Essence reward: ' "$log"
}

menu_start
expect_screen 5 10
click GUI_PLAYSTORY

# The rescue's time runs out: lost, and nothing paid.
play_from_map level_03
expect_logged '^Defeat: GUI_TIMEUP$'
[ "$earned" = 5 ] || fail "the lost mission holds $earned essence, not its 5 kills"
[ "$(rewards_logged)" = 0 ] || fail "a loss paid a reward"
expect_screen 7 20
click GUI_GOTOMAP
sync_console
[ "$(profile_value profile0.qsc TotalEssence)" = 965.0000000000 ] || fail "the loss booked more than its kills"

# The first win: 5 + 50, past 1000, so a hero joins; booked once.
play_from_map level_01
expect_logged '^Victory: GUI_SURVIVED$'
expect_logged '^Essence reward: 50 for level_01$'
[ "$earned" = 55 ] || fail "the won mission holds $earned essence, not 55"
expect_screen 7 20
expect_screen 20 6
click Hero0
expect_screen 7 1
click GUI_GOTOMAP
expect_file_line profile0.qsc 'UnlockBug "beetlehero"'
expect_file_line profile0.qsc 'CompleteLevel "level_01"'
[ "$(profile_value profile0.qsc TotalEssence)" = 1020.0000000000 ] || fail "TotalEssence is not 1020"

# The replay of the completed mission brings its kills only.
play_from_map level_01 again
expect_logged '^Victory: GUI_SURVIVED$'
[ "$earned" = 5 ] || fail "the replay holds $earned essence, not its 5 kills"
[ "$(rewards_logged)" = 1 ] || fail "the replay paid a reward"
expect_screen 7 20
click GUI_GOTOMAP
expect_screen 6 1
sync_console
[ "$(profile_value profile0.qsc TotalEssence)" = 1025.0000000000 ] || fail "the replay booked more than its kills"
menu_end
echo "reward: passed"
