#!/usr/bin/env bash
# A level whose flow sends side 1's weaklings while its script sends side 0's fighters plays headless through
# the in-game interface until the enemy hive has fallen (the level prints its hit points every 10 s); its
# starts then burn and send no more weaklings. The display logs the victory, shows its result (mode 8), then
# finishes (mode 7) once the last medal has been announced. Two runs must print the expected lines and save
# byte-identical worlds at the end.
#   battle_until_hive_falls.sh <qorn-console>
set -u
console=$(realpath "$1")
here=$(dirname "$(realpath "$0")")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# The bug classes, models and world of the console's battle case, and the siege level; scripts need CR LF.
install_data() {
    local data="$1/Data"
    (cd "$here/console/battle.data" && find . -type f) | while read -r file; do
        mkdir -p "$data/$(dirname "$file")"
        sed 's/$/\r/' "$here/console/battle.data/$file" >"$data/$file"
    done
    sed 's/$/\r/' "$here/siege/siege.qsc" >"$data/Scripts/Levels/siege.qsc"
}

run() {
    local dir="$scratch/$1"
    mkdir -p "$dir/xdg"
    install_data "$dir"
    (cd "$dir" && XDG_DATA_HOME="$dir/xdg" "$console" <"$here/siege/siege.in" >"$dir/output" 2>&1) ||
        { echo "qorn-console failed in run $1"; cat "$dir/output"; exit 1; }
    sed -i -e 's/^Qorn Engine \[.*\]$/Qorn Engine [date \/ time]/' -e "s#$dir/xdg#\$XDG#g" "$dir/output"
    diff -u "$here/siege/siege.out" "$dir/output" || { echo "run $1 printed other lines"; exit 1; }
}

run first
run second
cmp "$scratch/first/Data/Worlds/siege_end.qsc" "$scratch/second/Data/Worlds/siege_end.qsc" ||
    { echo "the two runs saved different worlds"; exit 1; }
exit 0
