#!/usr/bin/env bash
# Builds one libFuzzer target through CMake (clang, AddressSanitizer, UBSan) and runs it for a
# bounded time:  fuzz/run.sh json-parser|response-reader [SECONDS, default 60] [JOBS, default 1]
# Each target keeps the corpus it grows in build-fuzz/<target>-corpus; the seeds start it. Not part
# of the test command. Needs clang and libclang-rt-14-dev (Debian).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?usage: fuzz/run.sh json-parser|response-reader [SECONDS] [JOBS]}
seconds=${2:-60}
jobs=${3:-1}
out="$root/build-fuzz"

case "$target" in
json-parser)
    seeds="$root/tests/data/JSONTestSuite/test_parsing"
    options=(-timeout=10 -rss_limit_mb=2048 -max_len=8192) ;;
response-reader)
    seeds="$root/fuzz/seeds"
    options=(-timeout=5 -rss_limit_mb=4096) ;;
*) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
binary="${target//-/_}_fuzz"

cmake -S "$root" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++ \
    -DQUOVIX_BUILD_FUZZ=ON -DQUOVIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$out" --target "$binary"

corpus="$out/$target-corpus"
mkdir -p "$corpus"
log="$out/$target-last-run.log"
# libFuzzer's jobs write fuzz-<job>.log where they run: a folder per target, so two targets can run at once.
jobs_dir="$out/$target-jobs"
mkdir -p "$jobs_dir"
cd "$jobs_dir"
ASAN_OPTIONS=detect_leaks=0 "$out/fuzz/$binary" -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" \
    "${options[@]}" -dict="$root/fuzz/${target//-/_}.dict" -print_final_stats=1 "$corpus" "$seeds" 2>&1 |
    tee "$log" | grep -E "^#[0-9]+.*(DONE|pulse)|Done [0-9]+ runs|ERROR|SUMMARY|stat::number_of_executed_units" || true
! grep -qE "ERROR|SUMMARY: .*Sanitizer|deadly signal" "$log" "$jobs_dir"/fuzz-*.log 2>/dev/null
