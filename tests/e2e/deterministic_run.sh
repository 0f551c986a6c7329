#!/usr/bin/env bash
# Repeatable headless runs: qorn-console loads a world of a few hundred entities, steps it, saves it, loads
# and saves it again, twice (the second time while two busy processes load the machine). Both runs must
# write byte-identical world files and print identical console output.
#   deterministic_run.sh <qorn-console>
set -u
console=$(realpath "$1")
scratch=$(mktemp -d)
hogs=()
cleanup() {
    for pid in "${hogs[@]}"; do kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null; done
    rm -rf "$scratch"
}
trap cleanup EXIT

# 120 way points in four connected lanes, 4 starts, 150 statics, 24 lights: 298 entities.
make_world() {
    awk 'BEGIN {
        print "sp \"FogType\" 1.0000000000"
        print "sp \"FogStart\" 50.0000000000"
        n = 0
        for (i = 0; i < 120; i++) { name[n] = "wp" i; class[n++] = "WAYPOINT" }
        for (i = 0; i < 4; i++) { name[n] = "start" i; class[n++] = "START" }
        for (i = 0; i < 150; i++) { name[n] = "rock" i; class[n++] = "STATIC" }
        for (i = 0; i < 24; i++) { name[n] = "lamp" i; class[n++] = "LIGHT" }
        for (k = 0; k < n; k++) printf "SpawnEntity \"%s\" \"%s\"\n", name[k], class[k]
        for (k = 0; k < n; k++) {
            printf "> \"%s\"\n", name[k]
            if (class[k] == "WAYPOINT" && k % 30 != 29) printf "\tConnectTo \"wp%d\"\n", k + 1
            if (class[k] == "START") printf "\tConnectTo \"wp%d\"\n", (k - 120) * 30
            printf "\tsp \"Position\" %.10f %.10f %.10f\n", (k * 37) % 280 - 140, (k * 53) % 200 - 150, -(k % 7)
            print "\t<"
        }
    }' | sed 's/$/\r/'
}

script='LoadWorld proof
@wait 5
SaveWorld proof_stepped
LoadWorld proof_stepped
SaveWorld proof_again
quit'

run() {
    local dir="$scratch/$1"
    mkdir -p "$dir/Data/Worlds" "$dir/xdg"
    make_world >"$dir/Data/Worlds/proof.qsc"
    (cd "$dir" && XDG_DATA_HOME="$dir/xdg" "$console" <<<"$script" >"$dir/output" 2>&1) ||
        { echo "qorn-console failed in run $1"; cat "$dir/output"; exit 1; }
    sed -i -e "s#$dir#\$RUN#g" "$dir/output"
}

run quiet
for _ in 1 2; do
    (while :; do :; done) &
    hogs+=($!)
done
run loaded

status=0
for file in proof_stepped proof_again; do
    cmp "$scratch/quiet/Data/Worlds/$file.qsc" "$scratch/loaded/Data/Worlds/$file.qsc" ||
        { echo "$file.qsc differs between the runs"; status=1; }
done
diff -u "$scratch/quiet/output" "$scratch/loaded/output" || { echo "the console output differs"; status=1; }
entities=$(grep -c '^SpawnEntity' "$scratch/quiet/Data/Worlds/proof_again.qsc")
[ "$entities" -ge 298 ] || { echo "only $entities entities were saved"; status=1; }
# The scratch folder has no language table and no sounds; the world and the game must not complain.
if grep -E "^(Game|GameWorld|[A-Za-z0-9_]+\[(WAYPOINT|START|STATIC|LIGHT)\]).*(Cannot|Warning|Error)" "$scratch/quiet/output"; then
    echo "the run reported faults"
    status=1
fi
[ $status -eq 0 ] || { echo "--- output of the first run"; cat "$scratch/quiet/output"; }
exit $status
