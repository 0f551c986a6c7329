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

menu_start() {
    coproc CONSOLE { cd "$scratch" && XDG_DATA_HOME="$scratch/xdg" exec "$console" 2>&1; }
    console_pid=$CONSOLE_PID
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
    printf '%s\n' "$1" >&"${CONSOLE[1]}" || fail "the console ended before '$1'"
}

# Reads console lines until one matches the regular expression; it is left in $line.
expect_line() {
    local pattern=$1
    while IFS= read -r -t 120 line <&"${CONSOLE[0]}"; do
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

# Waits (at most 3 s) until the element stands still: a player clicks what has slid into place.
settle() {
    local tries=0 before
    where "$1" || fail "no element '$1'"
    while :; do
        before="$wx $wy $ww $wh"
        send "@wait 0.1"
        where "$1"
        [ "$before" = "$wx $wy $ww $wh" ] && return 0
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
expect_text() {
    where "$1" || fail "no element '$1'"
    [ "$wtext" = "$2" ] || fail "'$1' shows '$wtext', not '$2'"
}

# Ends the console with "quit" (or lets a closed window end it) and waits for it.
menu_end() {
    send "${1:-quit}" 2>/dev/null
    # A closed window fades out over a second of ticks; then the input ends, and so does the console.
    [ "${1:-quit}" = quit ] || send "@wait 2" 2>/dev/null
    local input=${CONSOLE[1]}
    exec {input}>&-
    while IFS= read -r -t 120 line <&"${CONSOLE[0]}"; do
        printf '%s\n' "${line%$'\r'}" >>"$log"
    done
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

# The typed name as the name field shows it, without the blinking cursor.
typed_name() {
    where NameText || fail "no name field"
    typed=${wtext%#o[13]#O[13]|}
}
