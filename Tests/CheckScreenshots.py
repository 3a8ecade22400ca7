#!/usr/bin/env python3
"""Checks pictures a game run wrote: each file is a PNG of the expected size that shows more than one colour.

Usage: CheckScreenshots.py WIDTHxHEIGHT FILE...
Exits 1 naming every file that is missing, not a readable 8-bit RGB or RGBA PNG, of another size, or of a single
colour over a sample of its pixels. Standard library only.
"""
import struct
import sys
import zlib

PNG_SIGNATURE = b"\x89PNG\r\n\x1a\n"
# Bytes per pixel of the 8-bit colour types read here: RGB and RGBA.
BYTES_PER_PIXEL = {2: 3, 6: 4}
# Rows and columns sampled in each direction; a picture needs more than one distinct colour among them.
SAMPLES = 64
MIN_COLOURS = 2


def read_png(path):
    """The width, height, bytes per pixel and unfiltered rows of the PNG at path."""
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(PNG_SIGNATURE):
        raise ValueError("not a PNG")
    pos = len(PNG_SIGNATURE)
    header = None
    compressed = bytearray()
    while pos + 8 <= len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            compressed += body
        elif kind == b"IEND":
            break
    if header is None:
        raise ValueError("no IHDR chunk")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in BYTES_PER_PIXEL or interlace != 0:
        raise ValueError(f"unsupported PNG (depth {depth}, colour type {colour}, interlace {interlace})")
    bpp = BYTES_PER_PIXEL[colour]
    raw = zlib.decompress(bytes(compressed))
    stride = width * bpp
    if len(raw) != height * (stride + 1):
        raise ValueError("image data of the wrong length")
    return width, height, bpp, unfilter(raw, height, stride, bpp)


def unfilter(raw, height, stride, bpp):
    rows = []
    previous = bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        row = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            corner = previous[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                best = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                row[i] = (row[i] + best) & 0xFF
            elif kind != 0:
                raise ValueError(f"unknown row filter {kind}")
        rows.append(row)
        previous = row
    return rows


def sampled_colours(width, height, bpp, rows):
    colours = set()
    for sy in range(SAMPLES):
        row = rows[sy * height // SAMPLES]
        for sx in range(SAMPLES):
            x = sx * width // SAMPLES
            colours.add(bytes(row[x * bpp:x * bpp + 3]))
    return len(colours)


def check(path, size):
    try:
        width, height, bpp, rows = read_png(path)
    except (OSError, ValueError, zlib.error) as error:
        return f"{path}: {error}"
    if (width, height) != size:
        return f"{path}: {width}x{height}, expected {size[0]}x{size[1]}"
    if sampled_colours(width, height, bpp, rows) < MIN_COLOURS:
        return f"{path}: a single colour"
    return None


def main(argv):
    if len(argv) < 3 or "x" not in argv[1]:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    size = tuple(int(part) for part in argv[1].split("x", 1))
    failures = [failure for failure in (check(path, size) for path in argv[2:]) if failure]
    for failure in failures:
        print(failure, file=sys.stderr)
    print(f"{len(argv) - 2 - len(failures)} of {len(argv) - 2} pictures are good")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
