#!/usr/bin/env bash
# The player's hands for the menu tests: runs qorn-console as a coprocess and clicks where uiwhere says.
#   source driver.sh; menu_setup CONSOLE DATA; menu_start; click GUI_OK; expect_screen 5; menu_end
# The scratch folder gets a Data folder of the game's texts and character map (from the built DATA), the
# bug classes, the test campaign beside this file (levels and a small world) and the files of an optional
# case folder; the user folder is $user. Every console line is kept in $log. A failed check prints the
# end of the log and exits 1.
set -u
export LC_ALL=C
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

menu_setup() {
    console=$(realpath "$1")
    built=$(realpath "$2")
    scratch=$(mktemp -d)
    trap 'menu_kill; rm -rf "$scratch"' EXIT
    user="$scratch/xdg/Tessaverde/Vexmoor"
    log="$scratch/log"
    mkdir -p "$user" "$scratch/Data/Scripts" "$scratch/Data/Worlds"
    cp "$built/Scripts/lang4.qln" "$built/Scripts/lang4_chars.qsc" "$scratch/Data/Scripts/"
    cp -r "$built/Scripts/BugInfos" "$scratch/Data/Scripts/"
    copy_scripts "$here/campaign" "$scratch/Data"
    # The window every case plays in.
    printf 'screensize 1024 768\r\nfullscreen 0\r\n' >"$user/config.qsc"
    : >"$log"
}

# Copies a folder of scripts (kept with LF) into place with the CR LF line ends scripts need.
copy_scripts() {
    (cd "$1" && find . -type f) | while read -r file; do
        mkdir -p "$2/$(dirname "$file")"
        sed 's/$/\r/' "$1/$file" >"$2/$file"
    done
}

# A user file from the text given (LF in, CR LF written).
user_file() {
    printf '%s\n' "$2" | sed 's/$/\r/' >"$user/$1"
}

# Starts the console; $screen_size ("WIDTH HEIGHT" in pixels) sets the size of its in-memory screen.
menu_start() {
    # shellcheck disable=SC2086
    coproc CONSOLE { cd "$scratch" && XDG_DATA_HOME="$scratch/xdg" exec "$console" ${screen_size:+--screen $screen_size} 2>&1; }
    console_pid=$CONSOLE_PID
    # Copies of the pipes: bash closes the coprocess's own ones as soon as it has ended, which may be
    # before its last lines are read.
    exec {console_in}>&"${CONSOLE[1]}" {console_out}<&"${CONSOLE[0]}"
}

menu_kill() {
    if [ -n "${console_pid:-}" ] && kill -0 "$console_pid" 2>/dev/null; then
        kill "$console_pid" 2>/dev/null
        wait "$console_pid" 2>/dev/null
    fi
    console_pid=
}

fail() {
    echo "FAILED: $*"
    echo "---- the last console lines:"
    tail -n 40 "$log"
    exit 1
}

send() {
    printf '%s\n' "$1" >&"$console_in" || fail "the console ended before '$1'"
}

# Reads console lines until one matches the regular expression; it is left in $line.
expect_line() {
    local pattern=$1
    while IFS= read -r -t 120 line <&"$console_out"; do
        line=${line%$'\r'}
        printf '%s\n' "$line" >>"$log"
        if printf '%s\n' "$line" | grep -qE -- "$pattern"; then
            return 0
        fi
    done
    fail "no line matching '$pattern'"
}

# Where an element is: sets wx wy ww wh (box), wenabled, wvisible, wchecked and wtext.
where() {
    send "Interface/uiwhere $1"
    expect_line "^uiwhere $1 "
    if [ "$line" = "uiwhere $1 none" ]; then
        wvisible=0
        wenabled=0
        return 1
    fi
    read -r _ _ wx wy ww wh rest <<<"$line"
    wenabled=$(sed -E 's/.* enabled=([01]) .*/\1/' <<<"$line")
    wvisible=$(sed -E 's/.* visible=([01]) .*/\1/' <<<"$line")
    wchecked=$(sed -E 's/.* checked=([01]) .*/\1/' <<<"$line")
    wtext=$(sed -E 's/^[^"]*"(.*)"$/\1/' <<<"$line")
    return 0
}

# Waits (at most 3 s) until the element stands still on the screen: a player clicks what has slid into
# place. With "anywhere" it may stand outside the screen (a map button the cursor has panned away).
settle() {
    local tries=0 before anywhere=${2:-}
    where "$1" || fail "no element '$1'"
    while :; do
        before="$wx $wy $ww $wh"
        send "@wait 0.1"
        where "$1"
        # Still, and on the screen (an element waiting to slide in stands still outside it).
        if [ "$before" = "$wx $wy $ww $wh" ]; then
            [ -n "$anywhere" ] && return 0
            [ $((wx + ww)) -gt 0 ] && [ $((wy + wh)) -gt 0 ] && [ "$wy" -lt 1200 ] && return 0
        fi
        tries=$((tries + 1))
        [ $tries -lt 30 ] || fail "'$1' does not stand still: $line"
    done
}

# Moves the mouse to the middle of a shown element (or a point inside it given as dx dy) and clicks.
click() {
    settle "$1"
    [ "$wvisible" = 1 ] || fail "'$1' is not shown: $line"
    local x=$((wx + ${2:-$((ww / 2))})) y=$((wy + ${3:-$((wh / 2))}))
    send "@mouse $x $y"
    send "@click 0"
}

# Reads a property: prop MODULE NAME sets $value.
prop() {
    send "${1:+$1/}pp $2"
    expect_line "^$2 "
    value=${line#"$2 "}
}

screen() {
    prop Interface/MenuInterface Screen
    screen_now=${value%%.*}
}

# Waits in steps of 0.25 s (at most the seconds given) until the menu shows the screen.
expect_screen() {
    local wanted=$1 limit=${2:-10} waited=0
    while :; do
        screen
        [ "$screen_now" = "$wanted" ] && return 0
        [ "$(awk -v w="$waited" -v l="$limit" 'BEGIN { print (w >= l) }')" = 1 ] &&
            fail "screen $screen_now instead of $wanted after ${limit} s"
        send "@wait 0.25"
        waited=$(awk -v w="$waited" 'BEGIN { print w + 0.25 }')
    done
}

# Checks the element's state: shown, enabled, text.
expect_shown() {
    where "$1" || fail "no element '$1'"
    [ "$wvisible" = "$2" ] || fail "'$1' visible=$wvisible, not $2: $line"
}
expect_enabled() {
    where "$1" || fail "no element '$1'"
    [ "$wenabled" = "$2" ] || fail "'$1' enabled=$wenabled, not $2: $line"
}
# A check box's state; the message says what it means when it is otherwise.
expect_checked() {
    where "$1" || fail "no element '$1'"
    [ "$wchecked" = "$2" ] || fail "$3"
}
expect_text() {
    where "$1" || fail "no element '$1'"
    [ "$wtext" = "$2" ] || fail "'$1' shows '$wtext', not '$2'"
}

# Ends the console with "quit" (or lets a closed window end it) and waits for it.
menu_end() {
    send "${1:-quit}" 2>/dev/null
    # A closed window fades out over a second of ticks; then the input ends, and so does the console.
    [ "${1:-quit}" = quit ] || send "@wait 2" 2>/dev/null
    # Its input ends once neither copy of the pipe is open.
    exec {console_in}>&-
    [ -z "${CONSOLE[1]:-}" ] || eval "exec ${CONSOLE[1]}>&-"
    while IFS= read -r -t 120 line <&"$console_out"; do
        printf '%s\n' "${line%$'\r'}" >>"$log"
    done
    exec {console_out}<&-
    wait "$console_pid" 2>/dev/null
    console_pid=
}

# The log holds a line matching the pattern (after the marker line count given, or anywhere).
expect_logged() {
    grep -qE -- "$1" "$log" || fail "no logged line matching '$1'"
}

# Waits until the console has taken every line sent so far (files are read after this).
sync_console() {
    [ -n "${console_pid:-}" ] || return 0
    sync_count=$((${sync_count:-0} + 1))
    send "echo synced_$sync_count"
    expect_line "^synced_$sync_count\$"
}

# The user file holds (or lacks) a line exactly.
expect_file_line() {
    sync_console
    [ -f "$user/$1" ] || fail "no user file $1"
    tr -d '\r' <"$user/$1" | grep -qxF -- "$2" || fail "$1 lacks '$2': $(tr -d '\r' <"$user/$1")"
}
expect_no_file_line() {
    sync_console
    [ -f "$user/$1" ] || return 0
    ! tr -d '\r' <"$user/$1" | grep -qxF -- "$2" || fail "$1 holds '$2'"
}

# Two shown elements, each standing still, do not cover each other (their boxes share no point).
expect_apart() {
    settle "$1"
    local ax=$wx ay=$wy aw=$ww ah=$wh
    settle "$2"
    if [ "$ax" -lt $((wx + ww)) ] && [ "$wx" -lt $((ax + aw)) ] && [ "$ay" -lt $((wy + wh)) ] &&
        [ "$wy" -lt $((ay + ah)) ]; then
        fail "'$1' ($ax $ay $aw $ah) covers '$2' ($wx $wy $ww $wh)"
    fi
}

# The typed name as the name field shows it, without the blinking cursor.
typed_name() {
    where NameText || fail "no name field"
    typed=${wtext%#o[13]#O[13]|}
}

# Waits (at most the seconds given) until the in-game interface is in the mode.
expect_mode() {
    local wanted=$1 limit=${2:-15} waited=0
    while :; do
        prop Interface/GameInterface Mode
        [ "${value%%.*}" = "$wanted" ] && return 0
        [ "$(awk -v w="$waited" -v l="$limit" 'BEGIN { print (w >= l) }')" = 1 ] &&
            fail "the in-game interface is in mode $value, not $wanted, after $limit s"
        send "@wait 0.25"
        waited=$(awk -v w="$waited" 'BEGIN { print w + 0.25 }')
    done
}

# The campaign map is open: the map zoomed in and the marks faded in.
open_map() {
    expect_screen 6 2
    send "@wait 2.1"
}

# A profile file for the tests: the name and the lines given.
profile_file() {
    local file=$1 name=$2
    shift 2
    printf '%s\n' "$@" "sp \"PlayerName\" \"$name\"" | sed 's/$/\r/' >"$user/$file"
}

# The value of a profile's property as its file says (call sync_console first).
profile_value() {
    tr -d '\r' <"$user/$1" | sed -n "s/^sp \"$2\" //p"
}

# Points at an element of the campaign map: the map pans with the cursor, so the pointer follows the
# element until it rests on it (each move shifts the map by a third of the move the other way). The last
# point is left in ax ay.
aim() {
    local tries
    settle "$1" anywhere
    for tries in 1 2 3 4 5 6 7 8 9 10; do
        where "$1"
        ax=$((wx + ww / 2)) ay=$((wy + wh / 2))
        send "@mouse $ax $ay"
        send "@wait 0.05"
    done
}
click_map() {
    aim "$1"
    send "@click 0"
}
# From the main menu: the campaign's map, then the marker of the level named.
play_from_map() {
    click GUI_PLAYSTORY
    open_map
    click_map "$1"
}

# Ann, who has finished level_01 and may play level_03, plays level_03 from the map until its time runs
# out: the results of a defeat are shown.
lose_level_03() {
    profile_file profile0.qsc Ann 'CompleteLevel "level_01"' 'UnlockLevel "level_01"' 'UnlockLevel "level_03"' \
        'UnlockBug "ant"' 'UnlockBug "bee"' 'UnlockBug "littlebeetle"'
    printf 'LastProfile profile0\r\n' >>"$user/config.qsc"
    menu_start
    expect_screen 5 10
    play_from_map level_03
    expect_screen 7 20
    expect_logged '^Defeat: GUI_TIMEUP$'
}
