#!/usr/bin/env bash
# Checks that the Windows zip runs where it is unpacked: starts quovix.exe from the unpacked zip in
# a fresh Wine prefix (fresh-wine.sh) and passes when the window has painted and the zip holds
# Quovix's licence and every third-party notice and licence text (licenses/).
# Usage: check-windows-zip.sh BUILD_FOLDER   (after `cmake --build BUILD_FOLDER --target windows-zip`)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:?usage: check-windows-zip.sh BUILD_FOLDER}" && pwd)
zip=$(ls "$build"/quovix-*-win64.zip)
source "$root/scripts/fresh-wine.sh" "$build"
mkdir "$work/app"
(cd "$work/app" && cmake -E tar xf "$zip")
status=0
"$root/scripts/check-licence-files.sh" "$work/app" || { echo "in $zip" >&2; status=1; }
if wine_paints "$work/app/quovix.exe"; then
    echo "The Windows zip starts on a fresh Wine prefix and paints its window."
else
    echo "quovix.exe from $zip did not paint its window on a fresh Wine prefix" >&2
    status=1
fi
exit $status
