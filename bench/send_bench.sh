#!/usr/bin/env bash
# The whole Send of a big JSON answer from a loopback server, under a virtual X server of its own.
# Usage: bench/send_bench.sh <build dir> [runs per case, default 3] [megabytes ..., default 10 100 1024]
#   (the build dir configured with -DQUOVIX_BUILD_BENCH=ON, Release; target send_bench)
# Prints the machine load, then one table row per run and size: minified and pretty-printed with a
# Content-Length, then minified chunked and read to the close; each row ends with curl's download of the
# same answer from the same server and the whole Send's time over curl's.
set -euo pipefail
bench="$1/bench/send_bench"
runs=${2:-3}
sizes=("${@:3}")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100 1024)

source "$(dirname "$0")/own_xvfb.sh"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo "| body | framing | MB | exchange ms | raw view set ms | parse ms | tree shown ms | click returns ms | raw painted ms | tree painted ms | grid painted ms | click → all painted ms | Qt alone MB | peak RSS MB | peak / body | (peak − Qt) / body | RSS after exchange / raw view / parse MB | open \"data\" ms | peak after MB | curl ms | Send ÷ curl |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for mb in "${sizes[@]}"; do
    for case in "minified length" "pretty length" "minified chunked" "minified close"; do
        for _ in $(seq "$runs"); do
            # shellcheck disable=SC2086 # the case is two words on purpose
            env -u QT_QPA_PLATFORM DISPLAY=":$display" "$bench" ${case% *} "$mb" ${case#* }
        done
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
