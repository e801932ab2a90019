#!/usr/bin/env python3
"""Packs square PNG pictures into one Windows icon file (.ico with PNG entries, as Windows
Vista and later read them; wine too).

    make_ico.py <out.ico> <picture.png>...

Each picture's side is read from its PNG header; a side of 256 is written as 0, as the
format wants. The entries are sorted by side."""
import struct
import sys


def png_side(data, name):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit(f"make_ico.py: {name} is no PNG picture")
    width, height = struct.unpack(">II", data[16:24])
    if width != height or not 1 <= width <= 256:
        raise SystemExit(f"make_ico.py: {name} is {width} x {height}, not square up to 256")
    return width


def main(argv):
    if len(argv) < 3:
        raise SystemExit("usage: make_ico.py <out.ico> <picture.png>...")
    pictures = []
    for name in argv[2:]:
        with open(name, "rb") as f:
            data = f.read()
        pictures.append((png_side(data, name), data))
    pictures.sort(key=lambda p: p[0])
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries = b""
    for side, data in pictures:
        s = side % 256
        entries += struct.pack("<BBBBHHII", s, s, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    with open(argv[1], "wb") as f:
        f.write(header + entries + b"".join(data for _, data in pictures))


if __name__ == "__main__":
    main(sys.argv)
