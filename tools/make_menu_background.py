#!/usr/bin/env python3
"""Draw the main menu's background into content/images/menu_background.png.

The menu's backdrop is a dark blue with a soft band of light across its middle.
It used to be seven translucent rectangles stacked over a base colour, seven
blended passes over the whole width every frame; this bakes the same light into
one opaque picture, one pixel wide, that the menu stretches over the screen.
The steps between the old rectangles are smoothed into one gradient.

Python 3 standard library only; the output is the same on every run.

Usage: python3 tools/make_menu_background.py [output_file]
"""

import os
import struct
import sys
import zlib

HEIGHT = 256
BASE = (0.035, 0.055, 0.15)
GLOW = (0.16, 0.26, 0.62)
GLOW_ALPHA = 0.07
# (top, bottom) of each band of light, as fractions of the height.
BANDS = [(0.02, 0.86), (0.09, 0.79), (0.16, 0.72), (0.22, 0.66), (0.28, 0.60), (0.33, 0.55), (0.37, 0.51)]
SMOOTH_ROWS = 17  # width of the box filter that softens the steps (odd)


def stepped(y):
    """The colour at height fraction y under the stacked bands."""
    c = list(BASE)
    for top, bottom in BANDS:
        if top <= y < bottom:
            c = [v + (g - v) * GLOW_ALPHA for v, g in zip(c, GLOW)]
    return c


def rows():
    raw = [stepped((i + 0.5) / HEIGHT) for i in range(HEIGHT)]
    half = SMOOTH_ROWS // 2
    out = []
    for i in range(HEIGHT):
        window = [raw[min(HEIGHT - 1, max(0, j))] for j in range(i - half, i + half + 1)]
        out.append([sum(px[k] for px in window) / len(window) for k in range(3)])
    return out


def png(width, pixel_rows):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    scan = b"".join(b"\x00" + bytes(round(max(0.0, min(1.0, v)) * 255) for v in px) * width for px in pixel_rows)
    header = struct.pack(">IIBBBBB", width, len(pixel_rows), 8, 2, 0, 0, 0)  # 8-bit RGB
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(scan, 9)) + chunk(b"IEND", b"")


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "content", "images", "menu_background.png")
    os.makedirs(os.path.dirname(os.path.abspath(target)), exist_ok=True)
    with open(target, "wb") as f:
        f.write(png(1, rows()))
    print("wrote", target)


if __name__ == "__main__":
    main()
