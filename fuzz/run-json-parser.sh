#!/usr/bin/env bash
# Builds the JSON parser's libFuzzer target with clang (AddressSanitizer and UBSan on) and runs it
# for a bounded time: ./fuzz/run-json-parser.sh [SECONDS] (default 60). The corpus it grows is kept
# in build-fuzz/json-parser-corpus and starts from the JSONTestSuite files in tests/data.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out="$root/build-fuzz"
corpus="$out/json-parser-corpus"
mkdir -p "$corpus"
sources=()
for name in errors memory_arena message_format text_position json_scanner json_number json_parser \
            json_text json_tree_node json_tree_walk; do
    sources+=("$root/request/$name.cpp")
done
# shellcheck disable=SC2046 # pkg-config prints several flags
clang++ -std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I "$root/request" $(pkg-config --cflags Qt6Core) "${sources[@]}" "$root/fuzz/json_parser_fuzz.cpp" \
    $(pkg-config --libs Qt6Core) -o "$out/json_parser_fuzz"
cd "$out"
ASAN_OPTIONS=detect_leaks=0 ./json_parser_fuzz -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=8192 \
    -dict="$root/fuzz/json_parser.dict" -print_final_stats=1 \
    "$corpus" "$root/tests/data/JSONTestSuite/test_parsing"
