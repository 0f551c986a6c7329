# Shared by the end-to-end checks that start the game: a scratch folder of its own, waiting for start-up, stopping.
# Sourced, not run. After sourcing: the working folder is the scratch folder, XDG_DATA_HOME points into it,
# and a game whose pid is in $pid is killed when the script ends.
scratch=$(mktemp -d)
pid=""
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    rm -rf "$scratch"
}
trap cleanup EXIT
cd "$scratch" || exit 1
export XDG_DATA_HOME="$scratch/xdg" SDL_VIDEODRIVER=offscreen

# Waits up to ten seconds for a game's log to show the end of its start-up; fails when it never does.
wait_for_startup() {
    local log=$1
    for _ in $(seq 1 100); do
        grep -q "Application initialized." "$log" 2>/dev/null && return 0
        sleep 0.1
    done
    grep -q "Application initialized." "$log" 2>/dev/null
}

# A data folder for editing in the scratch folder: every generated folder linked except Worlds, which is the
# scratch's own so that saved worlds stay here, holding "editor_test" with two waypoints WP1 and WP2. The
# optional connection ("WP1 WP2": WP1 leads to WP2) is written into the world.
make_editor_data() {
    local data=$1 from=${2:-} to=${3:-}
    mkdir Data
    for entry in "$data"/*; do
        name=$(basename "$entry")
        [ "$name" = Worlds ] || ln -s "$entry" "Data/$name"
    done
    mkdir Data/Worlds
    printf 'SpawnEntity "WP1" "WAYPOINT"\r\nSpawnEntity "WP2" "WAYPOINT"\r\n' >Data/Worlds/editor_test.qsc
    [ -n "$from" ] && printf '> "%s"\r\n\tConnectTo "%s"\r\n\t<\r\n' "$from" "$to" >>Data/Worlds/editor_test.qsc
    export SDL_AUDIODRIVER=dummy
}

# Ends the game whose pid is in $pid as a desktop closes it (SIGTERM), waits for it and returns its status.
stop_game() {
    kill -TERM "$pid"
    wait "$pid"
    local status=$?
    pid=""
    return $status
}
