#!/usr/bin/env bash
# The game on a virtual X display: the console key opens the console view, "echo hello" typed into it shows its prompt line and "hello" in the console font, Escape closes it.
set -u
game=$(realpath "$1")
data=$(realpath "$2")
cells=$(realpath "$3")
for tool in xvfb-run xdotool xwd; do
    if ! command -v "$tool" >/dev/null; then
        # Where OpenGL is required (./run.sh test), the virtual display and its tools are too.
        [ -n "${QORN_REQUIRE_GL:-}" ] && [ "$QORN_REQUIRE_GL" != 0 ] && { echo "$tool is missing"; exit 1; }
        echo "$tool is missing: skipped"
        exit 77
    fi
done
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/xdg/Tessaverde/Vexmoor"
# The cells below are read against the black of an empty screen, whatever scene the game starts with.
source "$(dirname "$(realpath "$0")")/quiet_data.sh"
quiet_data_folder "$data" "$scratch/Data"
printf 'screensize 1024 768\r\nfullscreen 0\r\n' >"$scratch/xdg/Tessaverde/Vexmoor/config.qsc"
cd "$scratch"
export XDG_DATA_HOME="$scratch/xdg"
unset SDL_VIDEODRIVER SDL_VIDEO_X11_WMCLASS

# Runs inside the virtual display. Keys are held a while: the game reads the keyboard once a frame.
cat >inside.sh <<'INSIDE'
game=$1
"$game" >game.log 2>&1 &
pid=$!
for _ in $(seq 1 150); do
    grep -q "Application initialized." game.log 2>/dev/null && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
window=$(xdotool search --sync --name '^Vexmoor$' | head -1)
hold() {
    xdotool keydown "$1"
    sleep 0.3
    xdotool keyup "$1"
    sleep 0.3
}
if [ -n "$window" ]; then
    # Every start fades in from black over two seconds.
    sleep 2.5
    xdotool mousemove --window "$window" 1000 740
    xdotool windowfocus --sync "$window"
    hold grave
    xdotool type --delay 60 "echo hello"
    hold Return
    sleep 0.5
    xwd -id "$window" -silent >open.xwd
    hold Escape
    sleep 0.5
    xwd -id "$window" -silent >closed.xwd
fi
kill -TERM "$pid" 2>/dev/null
wait "$pid"
echo "exit $?" >>game.log
INSIDE
timeout 90 xvfb-run -a -s "-screen 0 1280x1024x24" bash inside.sh "$game"
fail() {
    echo "$1"
    cat game.log
    exit 1
}
grep -qxF "exit 0" game.log || fail "the game did not end cleanly"
[ -s open.xwd ] && [ -s closed.xwd ] || fail "no screenshots of the window"
grep -qxF "*Game>echo hello" game.log || fail "the typed line did not reach the console"

# The window is 1024 x 768 pixels for 1600 x 1200 units: a console cell advances 11.2 units (7.168
# pixels) and a line is 24 units (15.36 pixels). The view's 17 lines end with the input line; above
# it the blank line after the command, "hello" and the prompt line "*Game>echo hello".
ink() { "$cells" "$1" 0 0 7.168 15.36 "$2" "$3" "$4"; }
# Cells marked # must show lit pixels, cells marked . none; ? is not checked (the glyph "*" sits in
# the top of its cell, which the view's gradient leaves nearly transparent).
expect() {
    local shot=$1 row=$2 pattern=$3 what=$4
    local counts
    counts=$(ink "$shot" "$row" 0 "${#pattern}") || fail "cannot read $shot"
    local index=0
    for count in $counts; do
        local glyph=${pattern:$index:1}
        if [ "$glyph" = "." ] && [ "$count" -gt 2 ]; then
            fail "$what: cell $index of row $row should be empty but has $count lit pixels ($counts)"
        fi
        if [ "$glyph" = "#" ] && [ "$count" -lt 4 ]; then
            fail "$what: cell $index of row $row should hold a glyph but has $count lit pixels ($counts)"
        fi
        index=$((index + 1))
    done
    echo "$what: $counts"
}
expect open.xwd 13 "?#########.#####...." "the prompt line *Game>echo hello"
expect open.xwd 14 "#####.........." "hello"
expect open.xwd 15 "..............." "the blank line"
expect open.xwd 16 "#######" "the input line [Game]>"
# The same five glyphs of "hello" in both lines light about as many pixels in all.
sum() { local total=0 count; for count in $1; do total=$((total + count)); done; echo "$total"; }
echoed=$(sum "$(ink open.xwd 14 0 5)")
typed=$(sum "$(ink open.xwd 13 11 5)")
[ $((echoed * 4)) -ge $((typed * 3)) ] && [ $((typed * 4)) -ge $((echoed * 3)) ] ||
    fail "hello lights $echoed pixels on its own line but $typed in the prompt line"
expect closed.xwd 13 "................" "after Escape, the prompt line"
expect closed.xwd 14 "....." "after Escape, hello"
expect closed.xwd 16 "......." "after Escape, the input line"
exit 0
