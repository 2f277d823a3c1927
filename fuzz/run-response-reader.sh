#!/usr/bin/env bash
# Builds the response reader fuzz target with clang (libFuzzer, AddressSanitizer, UBSan) and
# runs it for a bounded time. Usage: fuzz/run-response-reader.sh [seconds, default 60] [jobs, default 1]
# Not part of the test command. Needs clang and libclang-rt-14-dev (Debian).
set -euo pipefail
seconds=${1:-60}
jobs=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
out="$root/build-fuzz"
mkdir -p "$out/corpus"

flags=(-std=c++20 -g -O1 -fPIC -fno-omit-frame-pointer -fsanitize=fuzzer,address,undefined
       -fno-sanitize-recover=undefined -I"$root/request")
clang++ "${flags[@]}" $(pkg-config --cflags Qt6Core) \
    "$root/fuzz/response_reader_fuzz.cpp" \
    "$root/request/response_reader.cpp" "$root/request/body_buffer.cpp" "$root/request/errors.cpp" \
    "$root/request/message_format.cpp" \
    $(pkg-config --libs Qt6Core) -o "$out/response_reader_fuzz"

# The corpus grows in build-fuzz/corpus across runs; the seeds start it.
cd "$out"
./response_reader_fuzz -max_total_time="$seconds" -jobs="$jobs" -workers="$jobs" -timeout=5 -rss_limit_mb=4096 \
    -dict="$root/fuzz/response_reader.dict" corpus "$root/fuzz/seeds" 2>&1 | tee "$out/last-run.log" |
    grep -E "^#[0-9]+.*(DONE|pulse)|Done [0-9]+ runs|ERROR|SUMMARY" || true
grep -qE "ERROR|SUMMARY: .*Sanitizer|deadly signal" "$out/last-run.log" && exit 1 || exit 0
