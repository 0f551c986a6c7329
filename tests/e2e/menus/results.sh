#!/usr/bin/env bash
# Results of lost missions: a loss offers "GUI_TRYAGAIN", which plays the level again; an abort shows the
# results and counts a loss; a challenge lost twice in the same time enters both times best first (the
# later below) and says "GUI_2NDPLACE", counting neither a win nor a loss. The status screen counts what
# the profile has unlocked out of the campaign's 39 missions, 5 challenges, 18 two-player maps, 20 bugs,
# and the time played in hours and minutes (an hour and a minute reads without a wrong plural).
#   results.sh <qorn-console> <built Data>
source "$(dirname "$0")/driver.sh"
menu_setup "$1" "$2"
profile_file profile0.qsc Ann 'CompleteLevel "level_01"' 'UnlockLevel "level_01"' 'UnlockLevel "level_03"' \
    'UnlockLevel "challenge_01"' 'UnlockLevel "multi_01"' 'UnlockBug "ant"' 'UnlockBug "bee"' \
    'UnlockBug "littlebeetle"' 'sp "PlayTime" 3690'
printf 'LastProfile profile0\r\n' >>"$user/config.qsc"

menu_start
expect_screen 5 10
click GUI_STATS
expect_screen 8 1
settle StatusPanel
where StatusLeft
for count in 'Missions unlocked: 2/39' 'Challenges unlocked: 1/5' 'Two-player maps unlocked: 1/18' \
    'Bugs unlocked: 3/20' 'Time played: 1 h 1 min' 'Missions played: 0 (#Cg0 won, #Cr0 lost#Cb)'; do
    case "$wtext" in *"$count"*) ;; *) fail "the status lacks '$count': $wtext" ;; esac
done
# Its ten lines (34 units each) end above the catalogue.
text_top=$wy
breaks=${wtext//[^\\]/}
where ant
[ $((text_top + (${#breaks} + 1) * 34)) -le "$wy" ] || fail "the status text (${#breaks} breaks) runs into the catalogue at $wy"
expect_shown GUI_OK 1
expect_shown GUI_GOTOMAP 0
# Once the catalogue is revealed, an owned class tells its name; one the player does not own (the stink bug,
# lent to both players in two-player games only) says it is locked.
send "@wait 5"
aim ant
send "@wait 0.3"
expect_text MapTooltipTitle Ant
aim stinkbug
send "@wait 0.3"
expect_text MapTooltipTitle Locked
click GUI_OK
expect_screen 5 5

# The rescue's time runs out: lost.
play_from_map level_03
expect_screen 7 20
expect_logged '^Defeat: GUI_TIMEUP$'
expect_shown GUI_TRYAGAIN 1
click GUI_TRYAGAIN
expect_screen 15 1
prop "" CurrentLevel
[ "$value" = level_03 ] || fail "try again played '$value'"
sync_console
[ "$(profile_value profile0.qsc TotalLosses)" = 1.0000000000 ] || fail "the loss was not counted"
expect_mode 4 10
send "@key 1"
expect_screen 16 0
click GUI_ABORT
expect_screen 17 1
click GUI_YES
expect_screen 7 1
send "@wait 1.5"
sync_console
[ "$(profile_value profile0.qsc TotalLosses)" = 2.0000000000 ] || fail "the abort was not counted as lost"
click GUI_GOTOMAP

# The challenge, given up twice after the same time.
for try in 1 2; do
    open_map
    click_map challenge_01
    expect_mode 4 10
    send "@wait 2"
    send "@key 1"
    expect_screen 16 0
    click GUI_ABORT
    expect_screen 17 1
    click GUI_YES
    expect_screen 7 1
    where StatusLeft
    place=$([ $try = 1 ] && echo 'A new best time!' || echo 'Second best time!')
    case "$wtext" in "You held out for "*" $place\n"*) ;; *) fail "try $try's results say '$wtext'" ;; esac
    # The new score is the green one: the first, then the second below the equal earlier one.
    where StatusRight
    green=$([ $try = 1 ] && echo '*#Cg*#Ca*#Ca*#Ca*#Ca*' || echo '*#Ca*#Cg*#Ca*#Ca*#Ca*')
    # shellcheck disable=SC2053
    [[ "$wtext" == $green ]] || fail "try $try's scores are marked '$wtext'"
    send "@wait 1.5"
    click GUI_GOTOMAP
done
sync_console
mapfile -t scores < <(tr -d '\r' <"$user/config.qsc" | grep '^HighScore challenge_01 ')
[ ${#scores[@]} = 5 ] || fail "config.qsc holds ${#scores[@]} scores of the challenge"
[ "${scores[0]}" = "${scores[1]}" ] || fail "the two equal times differ: ${scores[0]} / ${scores[1]}"
case "${scores[0]}" in 'HighScore challenge_01 "Ann" 0.000') fail "the time was not kept" ;; esac
[ "${scores[2]}" = 'HighScore challenge_01 "-" 0.000' ] || fail "the third score is ${scores[2]}"
[ "$(profile_value profile0.qsc TotalLosses)" = 2.0000000000 ] || fail "the challenge counted a loss"
[ "$(profile_value profile0.qsc TotalWins)" = 0.0000000000 ] || fail "the challenge counted a win"
menu_end
echo "results: passed"
