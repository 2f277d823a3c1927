#!/bin/sh
# Renders every SVG under resources/ into the PNG beside it, at the size the SVG declares, and the
# application icon into the Windows icon and into the PNGs of the hicolor icon theme (icon/hicolor/,
# installed on Linux beside the SVG). At 16 to 24 pixels the icon has a drawing of its own,
# icon/quovix-small.svg, with fewer and thicker strokes: the big one comes out faint there. The PNGs and the .ico are committed and used by the build as
# they are; run this after editing an SVG. A developer tool, not a build dependency: it installs what
# it needs (scripts/packages-pictures.txt: rsvg-convert, icotool).
set -eu

here=$(cd "$(dirname "$0")" && pwd)
"$here/../scripts/install-packages.sh" "$here/../scripts/packages-pictures.txt"

find "$here" -name '*.svg' ! -name quovix-small.svg | sort | while read -r svg; do
    png=${svg%.svg}.png
    # Without --width/--height rsvg-convert uses the SVG's own width and height.
    rsvg-convert --format=png --output="$png" "$svg"
    echo "rendered ${png#"$here"/}"
done

# The drawing of the icon for a size: the small one up to 24 pixels, the big one above.
icon_svg() {
    if [ "$1" -le 24 ]; then echo "$here/icon/quovix-small.svg"; else echo "$here/icon/quovix.svg"; fi
}
for size in 16 22 24 32 48 64 128 256; do
    mkdir -p "$here/icon/hicolor/${size}x${size}/apps"
    rsvg-convert --format=png --width=$size --height=$size \
        --output="$here/icon/hicolor/${size}x${size}/apps/quovix.png" "$(icon_svg $size)"
done
echo "rendered icon/hicolor/*/apps/quovix.png"

# The Windows icon holds every size Windows shows (title bar and task bar at each scale, Explorer,
# large icons), each drawn from the SVG rather than scaled from one bitmap. The 256 one goes in as
# PNG (-r), as Windows expects of so large an image; the others as bitmaps, which every reader takes.
sizes=$(mktemp -d)
trap 'rm -rf "$sizes"' EXIT
for size in 16 20 24 32 40 48 64; do
    rsvg-convert --format=png --width=$size --height=$size --output="$sizes/$size.png" "$(icon_svg $size)"
    set -- "$@" "$sizes/$size.png"
done
rsvg-convert --format=png --width=256 --height=256 --output="$sizes/256.png" "$here/icon/quovix.svg"
icotool --create --output="$here/windows/quovix.ico" "$@" --raw="$sizes/256.png"
echo "wrote windows/quovix.ico"
