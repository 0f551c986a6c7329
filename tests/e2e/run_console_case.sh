#!/usr/bin/env bash
# Runs one qorn-console case in a scratch folder and compares its output with the expected lines.
#   run_console_case.sh <qorn-console> <case>   (case.in, case.out; optional case.config and case.data/)
# Optional: case.user/ holds files put into the user folder first; case.in2 and case.out2 are a second
# run in the same folder (the game starts again on what the first left); case.saved/ holds the files the
# user folder must hold at the end; case.args holds options for qorn-console (such as --editor).
set -u
console=$(realpath "$1")
case=$(realpath -m "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/xdg" "$scratch/Data"
if [ -f "$case.config" ]; then
    mkdir -p "$scratch/xdg/Tessaverde/Vexmoor"
    sed 's/$/\r/' "$case.config" >"$scratch/xdg/Tessaverde/Vexmoor/config.qsc"
fi
if [ -d "$case.data" ]; then
    # Scripts need CR LF line ends; the sources are kept with LF.
    (cd "$case.data" && find . -type f) | while read -r file; do
        mkdir -p "$scratch/Data/$(dirname "$file")"
        sed 's/$/\r/' "$case.data/$file" >"$scratch/Data/$file"
    done
fi
options=()
if [ -f "$case.args" ]; then
    read -r -a options <"$case.args"
fi
user="$scratch/xdg/Tessaverde/Vexmoor"
if [ -d "$case.user" ]; then
    mkdir -p "$user"
    for file in "$case.user"/*; do
        sed 's/$/\r/' "$file" >"$user/$(basename "$file")"
    done
fi
# Runs the console on the input and compares its output with the expected lines.
run() {
    (cd "$scratch" && XDG_DATA_HOME="$scratch/xdg" "$console" "${options[@]}" <"$1" >"$scratch/actual" 2>&1)
    local status=$?
    sed -i -e 's/^Qorn Engine \[.*\]$/Qorn Engine [date \/ time]/' -e "s#$scratch/xdg#\$XDG#g" "$scratch/actual"
    if [ $status -ne 0 ]; then
        echo "qorn-console exited with $status"
        cat "$scratch/actual"
        return 1
    fi
    diff -u "$2" "$scratch/actual"
}
run "$case.in" "$case.out" || exit 1
if [ -f "$case.in2" ]; then
    run "$case.in2" "$case.out2" || exit 1
fi
if [ -d "$case.saved" ]; then
    for file in "$case.saved"/*; do
        sed 's/$/\r/' "$file" | diff -u - "$user/$(basename "$file")" || exit 1
    done
fi
exit 0
