#!/usr/bin/env bash
# Checks that the Windows zip runs where it is unpacked: starts quovix.exe from the unpacked zip in
# a fresh Wine prefix, on a display of its own (Xvfb), with no SDK on the DLL search path, so only
# the zip's DLLs and Windows' own are there to load, and with the build's fonts.conf, so Wine sees
# the same fixed set of fonts on every machine. Passes when the window has painted.
# Usage: check-windows-zip.sh BUILD_FOLDER   (after `cmake --build BUILD_FOLDER --target windows-zip`)
set -euo pipefail
build=$(cd "${1:?usage: check-windows-zip.sh BUILD_FOLDER}" && pwd)
zip=$(ls "$build"/quovix-*-win64.zip)
work=$(mktemp -d)
xvfb=""
cleanup() {
    WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null || true
    [[ -n $xvfb ]] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
mkdir "$work/app"
(cd "$work/app" && cmake -E tar xf "$zip")
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [[ -s $work/display ]] && break; sleep 0.1; done
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=":$(cat "$work/display")"
export FONTCONFIG_FILE="$build/fonts.conf"
unset WINEPATH
wine=wine
[[ -x /usr/lib/wine/wine64 ]] && wine=/usr/lib/wine/wine64
# Output into a file: Wine's helpers outlive the program and would hold a pipe open.
QUOVIX_EXIT_AFTER_FIRST_PAINT=1 timeout 120 "$wine" "$work/app/quovix.exe" </dev/null >"$work/out" 2>/dev/null || true
if grep -q "first-paint-us=" "$work/out"; then
    echo "The Windows zip starts on a fresh Wine prefix and paints its window."
else
    echo "quovix.exe from $zip did not paint its window on a fresh Wine prefix" >&2
    exit 1
fi
