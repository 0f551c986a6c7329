#!/usr/bin/env bash
# Without OpenGL the pixel tests report a skip that CTest sees, and fail instead where QORN_REQUIRE_GL is set (as ./run.sh test sets it for CI).
#   gl_skips.sh <qorn_tests_platform_gl>
set -u
tests=$(realpath "$1")
output=$(mktemp)
trap 'rm -f "$output"' EXIT
# A video driver that does not exist stands for a machine without OpenGL.
run_without_gl() {
    SDL_VIDEODRIVER=no-such-driver "$tests" --gtest_filter=GLRenderDevice.BlendModes >"$output" 2>&1
}

(unset QORN_REQUIRE_GL; run_without_gl)
status=$?
[ $status -eq 0 ] || { echo "the skip ended with $status"; cat "$output"; exit 1; }
# The expression gtest_discover_tests gives CTest to tell a skip from a pass.
grep -q '\[  SKIPPED \]' "$output" || { echo "no skip reported"; cat "$output"; exit 1; }

QORN_REQUIRE_GL=1 run_without_gl
status=$?
[ $status -ne 0 ] || { echo "with QORN_REQUIRE_GL set the test still passed:"; cat "$output"; exit 1; }
grep -q 'QORN_REQUIRE_GL is set' "$output" || { echo "the failure does not say why"; cat "$output"; exit 1; }
exit 0
