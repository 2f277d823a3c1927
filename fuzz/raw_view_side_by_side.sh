#!/usr/bin/env bash
# Runs the raw view's random side-by-side test against Qt's stock editor for as long as one asks and
# prints the seed and step of every difference, so that each can become a row of the tests:
#   fuzz/raw_view_side_by_side.sh [SECONDS, default 300] [FIRST_SEED, default 1000] [STEPS, default 60]
# It builds app_tests in build-tests (configured as the test command configures it) unless BUILD_DIR
# names another build. Not part of the test command; needs the Noto fonts of scripts/packages-test.txt.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-300}
first_seed=${2:-1000}
steps=${3:-60}
build=${BUILD_DIR:-$root/build-tests}

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOVIX_SANITIZE=ON >/dev/null
fi
cmake --build "$build" --target app_tests

echo "side by side: seeds from $first_seed, $steps steps each, for $seconds s"
QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
    QUOVIX_SIDE_BY_SIDE_SEED="$first_seed" QUOVIX_SIDE_BY_SIDE_STEPS="$steps" \
    QUOVIX_SIDE_BY_SIDE_SECONDS="$seconds" \
    "$build/tests/app_tests" --gtest_filter='RawViewSideBySide.EditsScrolls*' 2>&1 |
    grep -E "^seed [0-9]+|SKIPPED|PASSED|FAILED  \]" | sort -u
