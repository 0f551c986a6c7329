#!/usr/bin/env bash
# Sets up a fresh machine, builds Vexmoor and its data, then plays it (./run.sh), opens the level editor
# (./run.sh editor) or runs every test (./run.sh test).
set -euo pipefail
cd "$(dirname "$0")"
./setup.sh

jobs=$(nproc)

build() {
    local dir=$1
    shift
    cmake -S . -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 || { cat "$dir.configure.log"; exit 1; }
    cmake --build "$dir" -j"$jobs"
}

run_tests() {
    local dir=$1
    ctest --test-dir "$dir" --output-on-failure -j"$jobs" --timeout 300
}

mkdir -p build
case "${1:-play}" in
play)
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cd build/release/run
    exec ./vexmoor
    ;;
editor)
    # The editor starts the game beside it; worlds it saves are copied into the sources as well.
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    sources=$(pwd)/data_src
    cd build/release/run
    exec ./qorn-editor --sources "$sources"
    ;;
test)
    # CI installs Mesa: tests that would skip without OpenGL fail here instead.
    export QORN_REQUIRE_GL=1
    build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQORN_WERROR=ON
    run_tests build/release
    # The same suite once more under AddressSanitizer and UndefinedBehaviorSanitizer. Mesa runs no threads of
    # its own there (no drawing threads, no shader cache): the leak checker's tracer crashes on them as they end.
    build build/asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_C_FLAGS="-O1" \
        -DQORN_SANITIZE=ON -DQORN_WERROR=ON -DQORN_BENCH=OFF
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
        LSAN_OPTIONS=suppressions=$(pwd)/tests/lsan.supp LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true \
        run_tests build/asan
    # Every fuzz target, built with clang, fuzzes for 20 s: no coverage, a crash or a hang fails.
    tests/fuzz/fuzz_all.sh -j "$jobs" 20
    ;;
*)
    echo "usage: $0 [play|editor|test]" >&2
    exit 2
    ;;
esac
