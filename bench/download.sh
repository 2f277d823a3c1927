#!/usr/bin/env bash
# Downloads a body from a loopback server through Quovix's HTTP client and through curl
# (writing to /dev/shm), once with Content-Length and once chunked, and prints MB/s side by side.
# Usage: bench/download.sh [build dir, default build-bench] [bytes, default 1000000000] [rounds, default 3]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
bytes=${2:-1000000000}
rounds=${3:-3}
bench="$build/bench/http_download_bench"
if [[ ! -x $bench ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOVIX_BUILD_BENCH=ON \
        -DQUOVIX_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" -j2 --target http_download_bench >/dev/null
fi

port_file=$(mktemp)
"$bench" serve >"$port_file" &
server=$!
trap 'kill $server; rm -f "$port_file" /dev/shm/quovix-bench-body' EXIT
while [[ ! -s $port_file ]]; do sleep 0.1; done
base="http://127.0.0.1:$(cat "$port_file")"

printf '%-8s %6s %12s %10s %7s %14s\n' framing round "quovix MB/s" "curl MB/s" ratio "quovix peak MB"
for framing in length chunked; do
    for round in $(seq "$rounds"); do
        ours=$("$bench" fetch "$base/$framing/$bytes")
        theirs=$(curl -s -o /dev/shm/quovix-bench-body -w '%{speed_download}' "$base/$framing/$bytes")
        rm -f /dev/shm/quovix-bench-body
        mbps=$(sed -E 's/.*mb_per_s=([0-9.]+).*/\1/' <<<"$ours")
        peak=$(sed -E 's/.*peak_rss_mb=([0-9.]+).*/\1/' <<<"$ours")
        got=$(sed -E 's/bytes=([0-9]+).*/\1/' <<<"$ours")
        [[ $got == "$bytes" ]] || { echo "quovix received $got bytes, expected $bytes" >&2; exit 1; }
        curl_mbps=$(awk -v s="$theirs" 'BEGIN { printf "%.0f", s / 1e6 }')
        ratio=$(awk -v a="$mbps" -v b="$curl_mbps" 'BEGIN { printf "%.2f", a / b }')
        printf '%-8s %6s %12s %10s %7s %14s\n' "$framing" "$round" "$mbps" "$curl_mbps" "$ratio" "$peak"
    done
done
