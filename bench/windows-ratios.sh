#!/usr/bin/env bash
# Windows build under Wine against the Linux build, in one pass on the same machine:
#   1. start-up to first paint of the window (both on one Xvfb display, QUOVIX_EXIT_AFTER_FIRST_PAINT);
#   2. `quovix-probe send` of a 100 MB JSON answer from a loopback server on the Linux side
#      (exchange, parse and the printed tree, written to /dev/null);
#   3. the raw view of a 100 MB body: `raw_view_bench raw single 100`, its bytes to painted time.
# Usage: bench/windows-ratios.sh LINUX_BUILD WINDOWS_BUILD [runs, default 5]
#   LINUX_BUILD: a Release build with -DQUOVIX_BUILD_BENCH=ON holding app/quovix, tools/quovix-probe
#     and bench/raw_view_bench (e.g. build-bench);
#   WINDOWS_BUILD: a cross build configured with -DQUOVIX_BUILD_BENCH=ON (e.g. build-windows);
#     its windows-zip and raw_view_bench targets are built here.
# Prints the median wall time of each side and their ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
linux=$(cd "$1" && pwd)
windows=$(cd "$2" && pwd)
runs=${3:-5}
work=$(mktemp -d)
server=""
source "$root/bench/own_xvfb.sh"
cleanup() {
    WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
    [[ -n $server ]] && kill "$server" 2>/dev/null
    kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cmake --build "$windows" --target windows-zip raw_view_bench >/dev/null
mkdir "$work/app"
(cd "$work/app" && cmake -E tar xf "$(ls "$windows"/quovix-*-win64.zip)")
# The benchmark needs Qt Test too, which the zip does not carry.
sdk=$(sed -n 's/^QUOVIX_WIN_SDK:[A-Z]*=//p' "$windows/CMakeCache.txt")
cp "$windows/tools/quovix-probe.exe" "$windows/bench/raw_view_bench.exe" "$sdk/bin/Qt6Test.dll" "$work/app/"
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=":$display"
unset WINEPATH
wine=wine
[[ -x /usr/lib/wine/wine64 ]] && wine=/usr/lib/wine/wine64
# The prefix is made, and wineserver kept up, with this display, as a Windows user's session is.
"$wine" cmd /c exit 0 </dev/null >/dev/null 2>&1
wineserver -p300 </dev/null >/dev/null 2>&1 || true

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : int((v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
now_ms() { echo $((${EPOCHREALTIME/./} / 1000)); }

# Output into files: Wine's helpers outlive the program and would hold a pipe open.
paint_ms() { # paint_ms COMMAND...: launch to first paint
    local start=${EPOCHREALTIME/./} paint
    env -u QT_QPA_PLATFORM QUOVIX_EXIT_AFTER_FIRST_PAINT=1 "$@" </dev/null >"$work/paint" 2>/dev/null
    paint=$(sed -n 's/.*first-paint-us=\([0-9]*\).*/\1/p' "$work/paint")
    echo $(((paint - start) / 1000))
}
raw_view_ms() { # raw_view_ms COMMAND...: the body's bytes to the painted view, as the benchmark prints it
    env -u QT_QPA_PLATFORM "$@" </dev/null >"$work/raw_view" 2>/dev/null
    awk -F'|' '{ printf "%d\n", $5 }' "$work/raw_view"
}
send_ms() { # send_ms COMMAND...: the whole probe run
    local start
    start=$(now_ms)
    "$@" </dev/null >/dev/null 2>&1
    echo $(($(now_ms) - start))
}
compare() { # compare NAME LINUX-COMMAND -- WINDOWS-COMMAND; uses $measure
    local name=$1 l w
    shift
    local -a lcmd=() wcmd=()
    while [[ $1 != -- ]]; do lcmd+=("$1"); shift; done
    shift
    wcmd=("$@")
    "$measure" "${lcmd[@]}" >/dev/null
    "$measure" "${wcmd[@]}" >/dev/null
    l=$(for _ in $(seq "$runs"); do "$measure" "${lcmd[@]}"; done | median)
    w=$(for _ in $(seq "$runs"); do "$measure" "${wcmd[@]}"; done | median)
    printf '%-40s Linux %6d ms   Wine %6d ms   ratio %s\n' "$name" "$l" "$w" "$(awk -v a="$l" -v b="$w" 'BEGIN { printf "%.1f", b / a }')"
}

measure=paint_ms
compare "start-up to first paint" "$linux/app/quovix" -- "$wine" "$work/app/quovix.exe"

python3 "$root/bench/make_json_documents.py" "$work" 100 >/dev/null
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$work" >"$work/server.log" 2>&1 &
server=$!
for _ in $(seq 50); do grep -q "port" "$work/server.log" 2>/dev/null && break; sleep 0.1; done
port=$(sed -n 's/.*port \([0-9]*\).*/\1/p' "$work/server.log" | head -1)
url="http://127.0.0.1:$port/api-100mb-min.json"
measure=send_ms
compare "probe send of a 100 MB JSON answer" "$linux/tools/quovix-probe" send "$url" -- \
    "$wine" "$work/app/quovix-probe.exe" send "$url"

measure=raw_view_ms
compare "raw view of 100 MB (bytes to painted)" "$linux/bench/raw_view_bench" raw single 100 -- \
    "$wine" "$work/app/raw_view_bench.exe" raw single 100
