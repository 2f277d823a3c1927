#!/usr/bin/env bash
# The request body editor beside QPlainTextEdit on 1, 10, 100 MB and 1 GB body files, and the POST of each
# body beside curl, under a virtual X server of its own.
# Usage: bench/body_editor_bench.sh <build dir>   (configured with -DQUOVIX_BUILD_BENCH=ON, Release)
# QPlainTextEdit only runs where it finishes within the time limit (PLAIN_LIMIT seconds, default 120).
set -uo pipefail
bench="$1/bench/body_editor_bench"
limit="${PLAIN_LIMIT:-120}"

source "$(dirname "$0")/own_xvfb.sh"
run() { env -u QT_QPA_PLATFORM DISPLAY=":$display" "$bench" "$@"; }

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo "| widget | body | MB | file→painted ms | Ctrl+End ms | type 1st / 2nd ms | peak RSS MB |"
echo "|---|---|---|---|---|---|---|"
for kind in single lines; do
    for mb in 1 10 100 1024; do
        run editor "$kind" "$mb"
        if [[ $mb -le 10 ]]; then
            timeout "$limit" env -u QT_QPA_PLATFORM DISPLAY=":$display" "$bench" plain "$kind" "$mb" ||
                echo "| QPlainTextEdit | $kind | $mb | > ${limit} s (stopped) | | | |"
        fi
    done
done
echo
echo "| POST | body | MB | window ms (MB/s) | curl --data-binary ms (MB/s) |"
echo "|---|---|---|---|---|"
for kind in single lines; do
    for mb in 1 10 100 1024; do
        run post "$kind" "$mb"
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
