"""Textures: the story callers' portraits, square PNGs of simply drawn faces."""

import struct
import zlib

SIZE = 128
# Caller: background, skin, hair, what marks the face.
PORTRAITS = {
    "maudlin": ((60, 80, 140), (230, 190, 160), (120, 60, 40), "frown"),
    "grub": ((70, 120, 60), (200, 150, 110), (50, 40, 30), "stubble"),
    "dry": ((190, 160, 100), (170, 120, 80), (30, 30, 30), "shades"),
    "cryingman": ((110, 110, 120), (220, 180, 150), (90, 90, 90), "tears"),
}
EYE, MOUTH, TEAR = (25, 25, 30), (120, 40, 40), (120, 190, 255)


def _inside_ellipse(x, y, cx, cy, rx, ry):
    return ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def _pixel(x, y, background, skin, hair, mark):
    """The colour at (x, y); y grows downward."""
    if mark == "shades" and 40 <= y <= 54 and 34 <= x <= 94 and not (60 <= x <= 68 and y > 46):
        return EYE
    if any(_inside_ellipse(x, y, ex, 48, 6, 7) for ex in (46, 82)):
        return EYE
    if mark == "tears" and any(abs(x - ex) <= 2 and 56 <= y <= 80 for ex in (44, 84)):
        return TEAR
    mouth_y = 88 - (4 if mark == "frown" else 0) * (1 - ((x - 64) / 16) ** 2)
    if 48 <= x <= 80 and abs(y - mouth_y) <= 2:
        return MOUTH
    if _inside_ellipse(x, y, 64, 58, 44, 50):
        if y < 22 + abs(x - 64) * 0.3:
            return hair
        if mark == "stubble" and y > 76 and (x + y) % 4 == 0:
            return hair
        return skin
    if _inside_ellipse(x, y, 64, 150, 60, 40):
        return hair
    return background


def png(width, height, rows):
    """An 8-bit RGB PNG from rows of (r, g, b) tuples."""
    raw = b"".join(b"\0" + bytes(c for pixel in row for c in pixel) for row in rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def texture_files():
    files = {}
    for name, (background, skin, hair, mark) in PORTRAITS.items():
        rows = [[_pixel(x, y, background, skin, hair, mark) for x in range(SIZE)] for y in range(SIZE)]
        files[f"Content/UI/portrait_story_{name}.png"] = png(SIZE, SIZE, rows)
    return files
