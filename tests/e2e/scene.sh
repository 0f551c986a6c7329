#!/usr/bin/env bash
# The game (through qorn-console) runs a scene script on the generated Data folder: the ant loads with its walk cycle, which plays and loops.
#   scene.sh <qorn-console> <Data folder>
set -u
console=$(realpath "$1")
data=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ln -s "$data" "$scratch/Data"
mkdir -p "$scratch/User/scenes"
scene=Renderer/ResourceManager/walk
printf '%s\r\n' 'Renderer/ResourceManager/Spawn "walk" "SCENE"' \
    "$scene/Camera 0 -12 -5 0 0 -1" \
    "$scene/Light 0.3 0.6 1 FFFFF0E0" \
    "$scene/Model \"Bugs/ant\" 1.5 0 0 0" \
    "$scene/Animation \"Bugs/ant\" \"Bugs/ant_walk\" 0 1" \
    "$scene/Play \"Bugs/ant\" 0 0" >"$scratch/User/scenes/walk.qsc"
printf '%s\n' '@wait 3' 'run #scenes/walk' '@wait 0.5' "$scene/Report" '@wait 0.75' "$scene/Report" quit >"$scratch/input"
(cd "$scratch" && XDG_DATA_HOME="$scratch/xdg" "$console" <"$scratch/input" >"$scratch/output" 2>&1)
status=$?
fail() {
    echo "$1"
    cat "$scratch/output"
    exit 1
}
[ $status -eq 0 ] || fail "qorn-console exited with $status"
# Nothing after the start-up complains: the model, its textures and the animation are all there.
sed -n '/^\*Game>run #scenes\/walk/,$p' "$scratch/output" | grep -E "not found|Cannot|Warning|Error" && fail "the scene complained"
mapfile -t reports < <(grep -E "^walk\[SCENE\]: 'Bugs.ant': animation 0, time [0-9.]+, loops [0-9]+\.$" "$scratch/output")
[ ${#reports[@]} -eq 2 ] || fail "expected two reports of the ant"
# Half a second in, the walk (one second long) is half way; three quarters of a second later it has looped.
[[ ${reports[0]} =~ time\ 0\.(4[5-9]|5[0-5]),\ loops\ 0\. ]] || fail "first report: ${reports[0]}"
[[ ${reports[1]} =~ time\ 0\.(2[0-9]|30),\ loops\ 1\. ]] || fail "second report: ${reports[1]}"
exit 0
