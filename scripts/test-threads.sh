#!/usr/bin/env bash
# Builds the core's tests with ThreadSanitizer in build-tsan/ and runs the suites that start threads:
# the Send and its faults (the tree's parse beside the arriving body, the name lookup), the exchange's
# cancels, the arriving body's waits and wakes, the JSON parse with its page prefaulters and parallel
# passes, and the body file's parallel read.
# The core needs QtCore only, so no window library is built here.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-tsan
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOVIX_SANITIZE=thread >/dev/null
cmake --build "$build" --target request_tests
suites='*SendFault*:SendAction.*:SendCancel.*:ExchangeCancel.*:HttpClient.*:HostAddresses.*:ResponseCeiling.*'
suites+=':ArrivingBody.*:JsonParser.*:JsonMemoryLimit.*:MemoryArena.*:BodyFile.*:LineEndIndex.*'
# A report fails the run at once; the exit code says so whatever the test's own verdict.
TSAN_OPTIONS="halt_on_error=1 exitcode=66 ${TSAN_OPTIONS:-}" \
    "$build/tests/request_tests" --gtest_filter="$suites" --gtest_brief=1
