#!/usr/bin/python3
"""Checks a screenshot from the command line: check_png.py FILE WIDTH HEIGHT [MIN_COLOURS].

Exit 0 when FILE is a PNG of WIDTH x HEIGHT with at least MIN_COLOURS distinct colours (in
steps of 16 per channel, default 8: more than a blank or a cleared frame); else 1, saying why.
"""
import sys

from PIL import Image


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    path, width, height = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    least = int(sys.argv[4]) if len(sys.argv) == 5 else 8
    try:
        image = Image.open(path).convert("RGB")
    except OSError as error:
        print(f"{path}: not an image ({error})", file=sys.stderr)
        return 1
    if image.size != (width, height):
        print(f"{path}: {image.size[0]}x{image.size[1]}, expected {width}x{height}", file=sys.stderr)
        return 1
    colours = {(r // 16, g // 16, b // 16) for r, g, b in image.getdata()}
    if len(colours) < least:
        print(f"{path}: {len(colours)} colours, expected at least {least}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
