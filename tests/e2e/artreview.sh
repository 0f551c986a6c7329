#!/usr/bin/env bash
# The game (through qorn-console) runs Scripts/artreview on the generated Data folder: terrain, a hive, flowers and insects load without a complaint and their animations play.
#   artreview.sh <qorn-console> <Data folder>
set -u
console=$(realpath "$1")
data=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The scene is run here once, not also by the start-up script.
source "$(dirname "$(realpath "$0")")/quiet_data.sh"
quiet_data_folder "$data" "$scratch/Data"
scene=Renderer/ResourceManager/review
printf '%s\n' 'run Scripts/artreview' '@wait 0.5' "$scene/Report" quit >"$scratch/input"
(cd "$scratch" && XDG_DATA_HOME="$scratch/xdg" "$console" <"$scratch/input" >"$scratch/output" 2>&1)
status=$?
fail() {
    echo "$1"
    cat "$scratch/output"
    exit 1
}
[ $status -eq 0 ] || fail "qorn-console exited with $status"
sed -n '/^\*Game>run Scripts\/artreview/,$p' "$scratch/output" | grep -E "not found|Cannot|Warning|Error" && fail "the scene complained"
report() { grep -E "^review\[SCENE\]: '$1': " "$scratch/output"; }
# Eight chunks of the meadow, standing still.
[ "$(grep -cE "^review\[SCENE\]: 'Terrain\.meadow_[0-3]_[01]': animation -1," "$scratch/output")" -eq 8 ] ||
    fail "expected the eight chunks of the meadow"
# Insects walk (slot 0) or idle (slot 1) and half a second has passed in their cycle; a flower grows.
for bug in ant wasp stagbeetle caterpillar bomberbee militant; do
    [[ $(report "Bugs.$bug") =~ animation\ 0,\ time\ 0\.(4[5-9]|5[0-5]), ]] || fail "$bug does not walk: $(report "Bugs.$bug")"
done
for bug in bee spider littlebeetle rhinobeetle; do
    [[ $(report "Bugs.$bug") =~ animation\ 1,\ time\ 0\.(4[5-9]|5[0-5]), ]] || fail "$bug does not idle: $(report "Bugs.$bug")"
done
[[ $(report "Props.flower_a") =~ animation\ 0,\ time\ 0\.(4[5-9]|5[0-5]), ]] || fail "the flower does not grow"
exit 0
