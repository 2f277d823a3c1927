#!/usr/bin/env bash
# A Send the user waits on, through the real window under a virtual X server of its own.
# Usage: bench/send_wait_bench.sh <build dir> [runs, default 3]
#   (the build dir configured with -DQUOVIX_BUILD_BENCH=ON, Release; target send_wait_bench)
# Prints the machine load, the time from Escape to the window being usable per phase (one table per run),
# then the header grid for 10,000 / 100,000 / 1,000,000 header lines.
set -euo pipefail
bench="$1/bench/send_wait_bench"
runs=${2:-3}

source "$(dirname "$0")/own_xvfb.sh"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
for _ in $(seq "$runs"); do
    echo "| phase | Escape → usable ms |"
    echo "|---|---|"
    env -u QT_QPA_PLATFORM DISPLAY=":$display" "$bench" cancel
done
echo "| header lines | click → grid starts ms | grid fill ms | → painted ms | click → painted ms | peak RSS MB |"
echo "|---|---|---|---|---|---|"
for lines in 10000 100000 1000000; do
    for _ in $(seq "$runs"); do
        env -u QT_QPA_PLATFORM DISPLAY=":$display" "$bench" grid "$lines"
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
