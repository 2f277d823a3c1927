#!/bin/sh
# Renders every SVG under resources/ into the PNG beside it, at the size the SVG declares.
# The PNGs are committed and used by the build as they are; run this after editing an SVG.
# Needs rsvg-convert (Debian package librsvg2-bin); a developer tool, not a build dependency.
set -eu

here=$(cd "$(dirname "$0")" && pwd)

if ! command -v rsvg-convert >/dev/null 2>&1; then
    echo "rsvg-convert not found: install the Debian package librsvg2-bin" >&2
    exit 1
fi

find "$here" -name '*.svg' | sort | while read -r svg; do
    png=${svg%.svg}.png
    # Without --width/--height rsvg-convert uses the SVG's own width and height.
    rsvg-convert --format=png --output="$png" "$svg"
    echo "rendered ${png#"$here"/}"
done

# The Windows icon is made from the application icon's PNG.
python3 "$here/windows/make_ico.py" "$here/icon/quovix.png" "$here/windows/quovix.ico"
echo "wrote windows/quovix.ico"
