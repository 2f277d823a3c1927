#!/usr/bin/env bash
# A Send whose JSON answer is costly to hold as a tree, under a virtual X server of its own.
# Usage: bench/bad_json_bench.sh <build dir> [megabytes, default 1024] [count, default 1000000]
#   (the build dir configured with -DQUOVIX_BUILD_BENCH=ON, Release; target bad_json_bench)
# Prints the machine load, then one table row per body.
set -euo pipefail
bench="$1/bench/bad_json_bench"
megabytes=${2:-1024}
count=${3:-1000000}

source "$(dirname "$0")/own_xvfb.sh"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo "| body | MB | what the user gets | click → input again ms | longest without events ms | click → tree painted ms | peak RSS MB | peak / body |"
echo "|---|---|---|---|---|---|---|---|"
for shape in numbers string escaped-string; do
    env -u QT_QPA_PLATFORM DISPLAY=":$display" "$bench" "$shape" "$megabytes" || true
done
for shape in keys nesting; do
    env -u QT_QPA_PLATFORM DISPLAY=":$display" "$bench" "$shape" "$count" || true
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
