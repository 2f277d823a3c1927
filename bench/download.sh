#!/usr/bin/env bash
# Downloads a body from a loopback server through Quovix's HTTP client and through curl
# (writing to /dev/shm), with Content-Length and chunked, and prints MB/s side by side.
# Each framing gets one unreported warm-up of both, then rounds that alternate which of the
# two goes first, since on a busy or virtual machine the first touch of fresh memory costs
# whoever comes first. The summary gives medians.
# Usage: bench/download.sh [build dir, default build-bench] [bytes, default 1000000000] [rounds, default 5]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-bench}
bytes=${2:-1000000000}
rounds=${3:-5}
bench="$build/bench/http_download_bench"
if [[ ! -x $bench ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOVIX_BUILD_BENCH=ON \
        -DQUOVIX_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" -j2 --target http_download_bench >/dev/null
fi

port_file=$(mktemp)
shm_file=/dev/shm/quovix-bench-body.$$
"$bench" serve >"$port_file" &
server=$!
trap 'kill $server; rm -f "$port_file" "$shm_file"' EXIT
while [[ ! -s $port_file ]]; do sleep 0.1; done
base="http://127.0.0.1:$(cat "$port_file")"

ours() { # prints "MB/s peak-MB"
    local out
    out=$("$bench" fetch "$base/$1/$bytes")
    [[ $(sed -E 's/bytes=([0-9]+).*/\1/' <<<"$out") == "$bytes" ]] || { echo "short body: $out" >&2; exit 1; }
    sed -E 's/.*mb_per_s=([0-9.]+) peak_rss_mb=([0-9.]+)/\1 \2/' <<<"$out"
}
theirs() { # prints MB/s
    local speed
    speed=$(curl -s -o "$shm_file" -w '%{speed_download}' "$base/$1/$bytes")
    [[ $(stat -c %s "$shm_file") == "$bytes" ]] || { echo "curl got a short body" >&2; exit 1; }
    rm -f "$shm_file"
    awk -v s="$speed" 'BEGIN { printf "%.0f", s / 1e6 }'
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "body: $bytes bytes from $base"
printf '%-8s %5s %12s %10s %6s %15s\n' framing round "quovix MB/s" "curl MB/s" ratio "quovix peak MB"
summary=()
for framing in length chunked; do
    ours "$framing" >/dev/null
    theirs "$framing" >/dev/null
    our_speeds=() their_speeds=() peaks=()
    for round in $(seq "$rounds"); do
        if ((round % 2)); then
            read -r mbps peak < <(ours "$framing")
            curl_mbps=$(theirs "$framing")
        else
            curl_mbps=$(theirs "$framing")
            read -r mbps peak < <(ours "$framing")
        fi
        our_speeds+=("$mbps") their_speeds+=("$curl_mbps") peaks+=("$peak")
        ratio=$(awk -v a="$mbps" -v b="$curl_mbps" 'BEGIN { printf "%.2f", a / b }')
        printf '%-8s %5s %12s %10s %6s %15s\n' "$framing" "$round" "$mbps" "$curl_mbps" "$ratio" "$peak"
    done
    our_median=$(printf '%s\n' "${our_speeds[@]}" | median)
    their_median=$(printf '%s\n' "${their_speeds[@]}" | median)
    peak_max=$(printf '%s\n' "${peaks[@]}" | sort -n | tail -1)
    summary+=("$(printf '%-8s median: quovix %s MB/s, curl %s MB/s, ratio %s; quovix peak %s MB' "$framing" \
        "$our_median" "$their_median" "$(awk -v a="$our_median" -v b="$their_median" 'BEGIN { printf "%.2f", a / b }')" \
        "$peak_max")")
done
printf '%s\n' "${summary[@]}"
