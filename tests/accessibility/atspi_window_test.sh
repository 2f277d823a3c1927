#!/bin/sh
# Runs the window on an Xvfb display of its own with an AT-SPI bus, and checks it through the bus as a
# screen reader would (atspi_window_check.py). Usage: atspi_window_test.sh QUOVIX
set -eu
quovix=$1
here=$(cd "$(dirname "$0")" && pwd)
export XDG_RUNTIME_DIR="$(mktemp -d)"
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
exec xvfb-run -a dbus-run-session -- sh -c '
    /usr/libexec/at-spi-bus-launcher --launch-immediately &
    bus=$!
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$1" &
    window=$!
    status=0
    timeout 120 /usr/bin/python3 "$2/atspi_window_check.py" || status=$?
    kill $window $bus
    exit $status' sh "$quovix" "$here"
