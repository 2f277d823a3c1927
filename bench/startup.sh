#!/usr/bin/env bash
# Start-up benchmark: time from process start to the main window's first paint, and peak resident
# memory, under a virtual X server (Xvfb, no window manager). Builds a Release quovix unless
# QUOVIX_BIN names one. Usage: bench/startup.sh [warm runs, default 10]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-10}

bin=${QUOVIX_BIN:-}
if [[ -z "$bin" ]]; then
    cmake -S "$root" -B "$root/build-bench" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOVIX_BUILD_TESTS=OFF >/dev/null
    cmake --build "$root/build-bench" -j2 --target quovix >/dev/null
    bin="$root/build-bench/app/quovix"
fi

source "$(dirname "$0")/own_xvfb.sh"

# One run: prints "<ms to first paint> <peak RSS in kB>".
run_once() {
    local start_us output paint_us rss_kb
    start_us=${EPOCHREALTIME/./}
    output=$(env -u QT_QPA_PLATFORM DISPLAY=":$display" QUOVIX_EXIT_AFTER_FIRST_PAINT=1 "$bin")
    paint_us=$(sed -n 's/.*first-paint-us=\([0-9]*\).*/\1/p' <<<"$output")
    rss_kb=$(sed -n 's/.*maxrss-kb=\([0-9]*\).*/\1/p' <<<"$output")
    echo "$(((paint_us - start_us) / 1000)) $rss_kb"
}

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }

read -r first_ms first_kb < <(run_once)
warm=$(for _ in $(seq "$runs"); do run_once; done)
warm_ms=$(cut -d' ' -f1 <<<"$warm" | median)
warm_kb=$(cut -d' ' -f2 <<<"$warm" | sort -n | tail -1)

echo "quovix start-up to first paint (Xvfb :$display, $runs warm runs)"
echo "  first run:   ${first_ms} ms, peak RSS $((first_kb / 1024)) MB"
echo "  warm median: ${warm_ms} ms (runs: $(cut -d' ' -f1 <<<"$warm" | tr '\n' ' ')), peak RSS $((warm_kb / 1024)) MB"
echo "  goal:        < 120 ms warm, < 50 MB"
