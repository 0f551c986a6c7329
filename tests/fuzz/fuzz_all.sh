#!/usr/bin/env bash
# Builds the fuzz targets with clang and fuzzes each for a given time; prints each one's runs, coverage and kept inputs.
#
#   tests/fuzz/fuzz_all.sh [-j JOBS] [-b BUILD_FOLDER] [SECONDS] [TARGET...]
#
# SECONDS (default 60) is the time of each target; JOBS targets run at once (default 1); without TARGET
# names every target registered in tests/fuzz/CMakeLists.txt runs. Each target grows its own corpus in
# BUILD_FOLDER/corpus/NAME (default build/fuzz) from its kept inputs in tests/fuzz/corpus/NAME. A crash,
# hang ("timeout-"), out-of-memory or leak input is written straight into the kept folder, where the test
# suite replays it: fix the fault, give the input a name that says what it shows, and commit it.
# Fails when a target reaches no coverage, finds a crash or hang, or does not stop.
set -euo pipefail
cd "$(dirname "$0")/../.."
export LC_ALL=C

usage() {
    echo "usage: $0 [-j JOBS] [-b BUILD_FOLDER] [SECONDS] [TARGET...]" >&2
    exit 2
}

jobs=1
build=build/fuzz
while getopts "j:b:" option; do
    case $option in
    j) jobs=$OPTARG ;;
    b) build=$OPTARG ;;
    *) usage ;;
    esac
done
shift $((OPTIND - 1))
seconds=${1:-60}
[ $# -gt 0 ] && shift
[[ $seconds =~ ^[1-9][0-9]*$ && $jobs =~ ^[1-9][0-9]*$ ]] || usage
wanted=("$@")
case $build in /*) ;; *) build=$PWD/$build ;; esac

# An input that runs longer than this is a hang (slower inputs short of it are not kept).
hang_seconds=10
# A fuzzer still running this long after its time is stuck outside its inputs (loading the corpus included).
stop_seconds=$((2 * seconds + 120))

configure_and_build() {
    mkdir -p "$build"
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DQORN_FUZZ=ON -DQORN_SANITIZE=ON -DQORN_BENCH=OFF >"$build/configure.log" 2>&1 ||
        { cat "$build/configure.log"; exit 1; }
    cmake --build "$build" -j"$(nproc)" --target qorn_fuzzers
}

# Fuzzes one target; its output goes to logs/NAME.log, its exit status to logs/NAME.status.
fuzz_one() {
    local name=$1 program=$2 max_len=$3 kept=$4
    local log=$build/logs/$name
    mkdir -p "$build/corpus/$name" "$kept"
    ls -A "$kept" >"$log.before"
    local status=0
    UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} timeout -k 10 "$stop_seconds" \
        "$program" -max_total_time="$seconds" -timeout="$hang_seconds" -max_len="$max_len" \
        -report_slow_units=$((hang_seconds * 10)) -print_final_stats=1 -artifact_prefix="$kept/" \
        "$build/corpus/$name" "$kept" >"$log.log" 2>&1 || status=$?
    echo "$status" >"$log.status"
}

# What a kept input shows, by the prefix libFuzzer gives its name.
kind_of() {
    case $(basename "$1") in
    timeout-*) echo hang ;;
    oom-*) echo "out of memory" ;;
    leak-*) echo leak ;;
    *) echo crash ;;
    esac
}

# Prints one target's line of the summary (and what went wrong); returns 1 when the target failed.
report_one() {
    local name=$1 kept=$2
    local log=$build/logs/$name
    local status runs coverage seeded corpus result=ok
    status=$(cat "$log.status")
    runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log.log" | tail -n 1)
    [ -n "$runs" ] || runs=$(sed -n 's/^#\([0-9]*\)[[:space:]].*/\1/p' "$log.log" | tail -n 1)
    coverage=$(sed -n 's/^#[0-9]*[[:space:]].* cov: \([0-9]*\).*/\1/p' "$log.log" | tail -n 1)
    seeded=$(sed -n 's/^#[0-9]*[[:space:]]*INITED cov: \([0-9]*\).*/\1/p' "$log.log" | tail -n 1)
    corpus=$(find "$build/corpus/$name" -type f | wc -l)
    local found
    found=$(ls -A "$kept" | comm -13 "$log.before" - | sed "s|^|${kept#"$PWD"/}/|")

    if [ "$status" -eq 124 ] || [ "$status" -eq 137 ]; then
        result="did not stop within $stop_seconds s"
    elif [ -n "$found" ]; then
        result=$(kind_of "$(head -n 1 <<<"$found")")
    elif [ "${coverage:-0}" -eq 0 ] || grep -q 'no interesting inputs were found' "$log.log"; then
        result="no coverage"
    elif [ "$status" -ne 0 ]; then
        result="failed (exit $status)"
    fi
    printf '%-12s %10s runs  coverage %6s (seeds %s)  corpus %6s  %s\n' \
        "$name" "${runs:-0}" "${coverage:-0}" "${seeded:-0}" "$corpus" "$result"
    [ -z "$found" ] || sed 's|^|    kept |' <<<"$found"
    [ "$result" = ok ] && return 0
    echo "---- last lines of $log.log"
    tail -n 40 "$log.log"
    echo "----"
    return 1
}

configure_and_build
manifest=$build/tests/fuzz/fuzz_targets.txt
[ -f "$manifest" ] || { echo "no fuzz targets listed in $manifest" >&2; exit 1; }

names=() programs=() max_lens=() kept_folders=()
while IFS=$'\t' read -r name program max_len kept; do
    if [ ${#wanted[@]} -gt 0 ] && ! printf '%s\n' "${wanted[@]}" | grep -qx "$name"; then
        continue
    fi
    names+=("$name")
    kept_folders+=("$kept")
    programs+=("$program")
    max_lens+=("$max_len")
done <"$manifest"
for name in "${wanted[@]}"; do
    printf '%s\n' "${names[@]}" | grep -qx "$name" || { echo "no fuzz target '$name'" >&2; exit 2; }
done
[ ${#names[@]} -gt 0 ] || { echo "no fuzz targets" >&2; exit 1; }

mkdir -p "$build/logs"
running=0
for i in "${!names[@]}"; do
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
    echo "fuzzing ${names[$i]} for $seconds s (inputs up to ${max_lens[$i]} bytes)"
    fuzz_one "${names[$i]}" "${programs[$i]}" "${max_lens[$i]}" "${kept_folders[$i]}" &
    running=$((running + 1))
done
wait

failed=0
for i in "${!names[@]}"; do
    report_one "${names[$i]}" "${kept_folders[$i]}" || failed=1
done
exit "$failed"
