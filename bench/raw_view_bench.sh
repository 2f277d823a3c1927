#!/bin/sh
# Runs the raw view beside QPlainTextEdit on 1, 10, 100 MB and 1 GB bodies under a virtual X server.
# Usage: bench/raw_view_bench.sh <build dir>   (configured with -DQUOVIX_BUILD_BENCH=ON, Release)
# QPlainTextEdit only runs where it finishes within the time limit (PLAIN_LIMIT seconds, default 120).
set -u
bench="$1/bench/raw_view_bench"
limit="${PLAIN_LIMIT:-120}"
echo "| widget | body | MB | bytes→painted ms | Ctrl+End ms | type 1st / 2nd ms | IM query ms | peak RSS MB | own MB per body MB |"
echo "|---|---|---|---|---|---|---|---|---|"
for kind in single lines; do
    for mb in 1 10 100 1024; do
        xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" raw "$kind" "$mb"
        if [ "$mb" -le 10 ]; then
            timeout "$limit" xvfb-run -a -s "-screen 0 1280x1024x24" "$bench" plain "$kind" "$mb" ||
                echo "| QPlainTextEdit | $kind | $mb | > ${limit} s (stopped) | | | | | |"
        fi
    done
done
