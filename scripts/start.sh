#!/usr/bin/env bash
# Installs what is missing, builds Quovix (Release) and starts it.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/install-packages.sh" "$root/scripts/packages-build.txt"
cmake -S "$root" -B "$root/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUOVIX_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build" --target quovix
if [[ -z "${DISPLAY:-}" && -z "${WAYLAND_DISPLAY:-}" && -z "${QT_QPA_PLATFORM:-}" ]]; then
    echo "Quovix needs a graphical display, and none is set (DISPLAY and WAYLAND_DISPLAY are empty)." >&2
    exit 1
fi
exec "$root/build/app/quovix"
