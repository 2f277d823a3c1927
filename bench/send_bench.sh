#!/usr/bin/env bash
# The whole Send of a big JSON answer from a loopback server, under a virtual X server of its own.
# Usage: bench/send_bench.sh <build dir> [runs per case, default 3]
#   (the build dir configured with -DQUOVIX_BUILD_BENCH=ON, Release; target send_bench)
# Prints the machine load, then one table row per run: 10 and 100 MB, minified and pretty-printed.
set -euo pipefail
bench="$1/bench/send_bench"
runs=${2:-3}

# A display number nobody uses; the server is ended by its PID.
display=99
while [[ -e /tmp/.X11-unix/X$display || -e /tmp/.X$display-lock ]]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
    [[ -e /tmp/.X11-unix/X$display ]] && break
    sleep 0.05
done
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"

echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg), $(nproc) cores"
echo "| body | MB | exchange ms | raw view set ms | parse ms | tree shown ms | click returns ms | raw painted ms | tree painted ms | grid painted ms | click → all painted ms | Qt alone MB | peak RSS MB | peak / body | (peak − Qt) / body | RSS after exchange / raw view / parse MB | open \"data\" ms | peak after MB |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for mb in 10 100; do
    for kind in minified pretty; do
        for _ in $(seq "$runs"); do
            env -u QT_QPA_PLATFORM DISPLAY=":$display" "$bench" "$kind" "$mb"
        done
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
