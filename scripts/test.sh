#!/usr/bin/env bash
# Installs what is missing, builds Quovix with its tests (AddressSanitizer and UBSan on) and runs them
# all through CTest; runs the core's tests that start threads once more under ThreadSanitizer
# (test-threads.sh); then does the same for the Windows build under Wine (test-windows.sh), and
# checks that every source file is formatted (check-format.sh). All of them always run; the script
# fails when any does.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh" "$root/scripts/packages-build.txt" "$root/scripts/packages-test.txt"
cmake -S "$root" -B "$root/build-tests" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUOVIX_SANITIZE=ON >/dev/null
cmake --build "$root/build-tests"
linux=0
(
    export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
    # LeakSanitizer is off unless ASAN_OPTIONS asks for it (detect_leaks=1): where it cannot run, under
    # ptrace (a debugger, strace, some CI sandboxes), it ends every test program with a fatal error of
    # its own, whatever the test found.
    export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"
    cd "$root/build-tests"
    ctest --output-on-failure --timeout 300 -j2
) || linux=$?
threads=0
"$root/scripts/test-threads.sh" || threads=$?
windows=0
"$root/scripts/test-windows.sh" || windows=$?
format=0
"$root/scripts/check-format.sh" || format=$?
[[ $linux -eq 0 && $threads -eq 0 && $windows -eq 0 && $format -eq 0 ]] || {
    echo "Failed: Linux suite exit $linux, thread suite exit $threads, Windows suite exit $windows," \
        "format check exit $format" >&2
    exit 1
}
