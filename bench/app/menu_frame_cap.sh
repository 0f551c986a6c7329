#!/usr/bin/env bash
# The frame cap's benchmark: the game's main menu on a virtual X display, once with "framecap 60" (what the
# options' "Limit frame rate" box sets on a 60 Hz display) and once uncapped, in one run; the CPU time the
# game's process takes over the same stretch of a still menu, capped against uncapped.
#   bench/app/menu_frame_cap.sh [RUN_FOLDER] [SECONDS]
# RUN_FOLDER holds vexmoor and its Data (default build/release/run); SECONDS is each measured stretch
# (default 8). Ends with the line "goal menu-cpu-capped-vs-uncapped: X (want < 0.5)".
set -u
run=$(realpath "${1:-build/release/run}")
seconds=${2:-8}
[ -x "$run/vexmoor" ] || { echo "no vexmoor in $run"; exit 1; }
command -v xvfb-run >/dev/null || { echo "xvfb-run is missing"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cat >"$scratch/inside.sh" <<'INSIDE'
run=$1 seconds=$2 scratch=$3
ticks=$(getconf CLK_TCK)
# The user and system time of the process so far, in clock ticks (fields 14 and 15 of its stat line).
cpu_ticks() {
    local stat
    stat=$(cat "/proc/$1/stat") || return 1
    stat=${stat##*) }
    set -- $stat
    echo $((${12} + ${13}))
}
measure() {
    local cap=$1 user="$scratch/xdg-$1" pid before after
    mkdir -p "$user/Tessaverde/Vexmoor"
    printf 'screensize 1024 768\r\nfullscreen 0\r\nframecap %s\r\n' "$cap" >"$user/Tessaverde/Vexmoor/config.qsc"
    (cd "$run" && XDG_DATA_HOME="$user" SDL_AUDIODRIVER=dummy exec ./vexmoor >"$scratch/game-$cap.log" 2>&1) &
    pid=$!
    for _ in $(seq 1 300); do
        grep -q "Application initialized." "$scratch/game-$cap.log" 2>/dev/null && break
        sleep 0.1
    done
    # The logos pass and the menu settles before the stretch is measured.
    sleep 6
    before=$(cpu_ticks "$pid") || { echo "the game ended early"; cat "$scratch/game-$cap.log"; exit 1; }
    sleep "$seconds"
    after=$(cpu_ticks "$pid") || { echo "the game ended early"; cat "$scratch/game-$cap.log"; exit 1; }
    kill -TERM "$pid"
    wait "$pid"
    echo "$cap $(((after - before) * 1000 / ticks))" >>"$scratch/results.txt"
}
measure 60
measure 0
INSIDE

xvfb-run -a -s "-screen 0 1600x1000x24" bash "$scratch/inside.sh" "$run" "$seconds" "$scratch" || exit 1
capped=$(awk '$1 == 60 { print $2 }' "$scratch/results.txt")
uncapped=$(awk '$1 == 0 { print $2 }' "$scratch/results.txt")
[ -n "$capped" ] && [ -n "$uncapped" ] && [ "$uncapped" -gt 0 ] || { echo "no measurement"; exit 1; }
echo "main menu over ${seconds} s: ${capped} ms of CPU capped at 60 frames a second, ${uncapped} ms uncapped"
awk -v c="$capped" -v u="$uncapped" 'BEGIN { printf "goal menu-cpu-capped-vs-uncapped: %.3f (want < 0.5)\n", c / u }'
