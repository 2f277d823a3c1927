#!/usr/bin/env python3
"""Wraps one PNG into a Windows .ico container holding that single image.

Windows Vista and later read PNG-compressed entries in .ico files, so the PNG goes in unchanged
(32 bits per pixel with alpha). Usage: make_ico.py input.png output.ico
"""
import struct
import sys

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"


def png_header(data):
    """Returns (width, height, bit depth, colour type) from the PNG's IHDR chunk."""
    if data[:8] != PNG_SIGNATURE or data[12:16] != b"IHDR":
        raise ValueError("not a PNG file")
    width, height, depth, colour_type = struct.unpack(">IIBB", data[16:26])
    return width, height, depth, colour_type


def ico_bytes(png):
    width, height, depth, colour_type = png_header(png)
    if width > 256 or height > 256:
        raise ValueError("an icon image is at most 256 x 256")
    if (depth, colour_type) != (8, 6):
        raise ValueError("the PNG must be 8-bit RGBA (32 bits per pixel)")
    # ICONDIR: reserved, type 1 (icon), one image.
    header = struct.pack("<HHH", 0, 1, 1)
    # ICONDIRENTRY: width and height (0 means 256), colour count, reserved, planes, bits per pixel,
    # size of the image data, offset of the image data from the start of the file.
    offset = 6 + 16
    entry = struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32, len(png), offset)
    return header + entry + png


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: make_ico.py input.png output.ico\n")
        return 2
    with open(argv[1], "rb") as source:
        png = source.read()
    with open(argv[2], "wb") as target:
        target.write(ico_bytes(png))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
