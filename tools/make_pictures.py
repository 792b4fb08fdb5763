#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The KRDatePicker developers
"""Draw every bitmap picture of the project and write it as an uncompressed BMP.

Usage: python3 tools/make_pictures.py [repo-root]

Standard library only, deterministic output: rerunning gives the same bytes.
"""
import struct
import sys
from pathlib import Path

BLACK, MAROON, GREEN, OLIVE = (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0)
NAVY, PURPLE, TEAL, SILVER = (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192)
GRAY, RED, LIME, YELLOW = (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0)
BLUE, FUCHSIA, AQUA, WHITE = (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255)
VGA16 = [BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER,
         GRAY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE]

# 3x5 digits, one string of three '#'/'.' cells per row.
DIGITS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"], "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"], "3": ["###", "..#", ".##", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"], "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"], "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"], "9": ["###", "#.#", "###", "..#", "###"],
}


class Canvas:
    """RGB pixels, (0, 0) at the top left; coordinates outside are clipped."""

    def __init__(self, w, h, colour):
        self.w, self.h = w, h
        self.px = [[colour] * w for _ in range(h)]

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):  # inclusive corners
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.set(x, y, c)

    def rect(self, x0, y0, x1, y1, c):
        self.line(x0, y0, x1, y0, c)
        self.line(x0, y1, x1, y1, c)
        self.line(x0, y0, x0, y1, c)
        self.line(x1, y0, x1, y1, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x1 > x0 else -1), (1 if y1 > y0 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, c)
            if (x0, y0) == (x1, y1):
                return
            if 2 * err >= dy:
                err, x0 = err + dy, x0 + sx
            if 2 * err <= dx:
                err, y0 = err + dx, y0 + sy

    def text(self, x, y, digits, c, scale=1):
        for ch in digits:
            for row, bits in enumerate(DIGITS[ch]):
                for col, bit in enumerate(bits):
                    if bit == "#":
                        self.fill(x + col * scale, y + row * scale,
                                  x + col * scale + scale - 1, y + row * scale + scale - 1, c)
            x += 4 * scale

    def shade(self, colour_at):
        for y in range(self.h):
            for x in range(self.w):
                self.px[y][x] = colour_at(x, y)


def mix(a, b, t):
    """Colour between a (t = 0) and b (t = 1)."""
    return tuple(round(p + (q - p) * t) for p, q in zip(a, b))


def rim_distance(x, y, w, h):
    """0 at the centre, 1 at the rim, along rounded-square rings.

    A superellipse keeps the middle flat and the darkening near the edges, so
    the skins still look like a panel when stretched to another aspect ratio.
    """
    u = (2 * x + 1 - w) / w
    v = (2 * y + 1 - h) / h
    return min(1.0, (u ** 4 + v ** 4) ** 0.25)


def panel(w, h, centre, rim, start=0.45, power=2.0):
    """Colour function for a panel that stays `centre` up to `start`, then darkens to `rim`."""
    def colour_at(x, y):
        t = max(0.0, rim_distance(x, y, w, h) - start) / (1 - start)
        return mix(centre, rim, round(255 * t ** power) / 255)  # 256 steps fit an 8-bit palette
    return colour_at


def stroke(points, r):
    """Pixels whose centre lies within r of the polyline through points."""
    def dist(px, py, a, b):
        (ax, ay), (bx, by) = a, b
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return ((px - ax - t * dx) ** 2 + (py - ay - t * dy) ** 2) ** 0.5
    return {(x, y) for y in range(16) for x in range(16)
            if any(dist(x, y, a, b) <= r for a, b in zip(points, points[1:]))}


def emboss(c, mask):
    """Yellow shape, black outline, gray shadow one pixel down-right."""
    ring = {(x + dx, y + dy) for x, y in mask for dx in (-1, 0, 1) for dy in (-1, 0, 1)} - mask
    body = mask | ring
    for x, y in {(x + 1, y + 1) for x, y in body} - body:
        c.set(x, y, GRAY)
    for x, y in ring:
        c.set(x, y, BLACK)
    for x, y in mask:
        c.set(x, y, YELLOW)


# --- pictures ---------------------------------------------------------------

def back():
    c = Canvas(100, 100, SILVER)
    c.line(0, 0, 99, 0, WHITE)
    c.line(0, 0, 0, 99, WHITE)
    c.line(0, 99, 99, 99, GRAY)  # drawn last: the shadow owns both outer corners
    c.line(99, 0, 99, 99, GRAY)
    return c


def palette_icon():
    c = Canvas(24, 24, SILVER)
    # Edit box with its drop-down button.
    c.fill(0, 0, 23, 6, WHITE)
    c.rect(0, 0, 23, 6, BLACK)
    c.fill(16, 1, 22, 5, SILVER)
    c.line(15, 1, 15, 5, GRAY)
    for i in range(3):  # down arrow
        c.line(17 + i, 2 + i, 21 - i, 2 + i, BLACK)
    for x in (2, 4, 6, 8, 10, 12):  # text hint
        c.line(x, 2, x, 4, NAVY)
    # Calendar sheet with binder rings, shadow at right and bottom.
    c.fill(4, 10, 21, 23, GRAY)
    c.fill(3, 9, 20, 22, YELLOW)
    c.rect(3, 9, 20, 22, BLACK)
    c.fill(4, 10, 19, 10, NAVY)
    for x in (7, 16):
        c.line(x, 8, x, 11, BLACK)
    c.text(5, 12, "21", RED, scale=2)
    return c


def glyph(kind):
    c = Canvas(16, 16, SILVER)
    left = [(10, 3), (5.5, 7.5), (10, 12)]
    shapes = {
        "monthleft": [left],
        "yearleft": [[(x - 3, y) for x, y in left], [(x + 2, y) for x, y in left]],
        "ok": [[(3, 8), (6, 11), (12, 4)]],
        "cancel": [[(4, 4), (11, 11)], [(11, 4), (4, 11)]],
    }
    flip = kind.endswith("right")
    mask = set()
    for points in shapes[kind.replace("right", "left")]:
        if flip:
            points = [(14 - x, y) for x, y in points]
        mask |= stroke(points, 1.0 if kind.startswith("year") else 1.3)
    emboss(c, mask)
    return c


def small_cross():
    c = Canvas(7, 7, (198, 198, 198))
    for i in range(1, 6):  # keep a grey margin, so the corner pixel stays background
        c.set(i, i, BLACK)
        c.set(6 - i, i, BLACK)
    return c


def skin1():
    c = Canvas(100, 100, WHITE)
    c.shade(panel(100, 100, (250, 250, 250), (128, 128, 128)))
    return c


def skin2():
    c = Canvas(100, 100, WHITE)
    c.shade(panel(100, 100, (176, 176, 176), (24, 24, 24)))
    return c


def skin3():
    def colour_at(x, y):
        if x in (0, 99) or y in (0, 99):
            return BLACK
        if 2 <= y <= 5:  # bright band near the top edge
            return (236, 236, 236)
        if 88 <= y <= 95:  # lighter bar across the bottom
            return (96, 96, 96)
        v = 200 - 184 * min(1.0, max(0, y - 6) / 80) ** 0.8
        v -= 24 * abs(2 * x - 99) / 99 * (v / 200)  # sides a shade darker
        return (round(v),) * 3
    c = Canvas(100, 100, BLACK)
    c.shade(colour_at)
    return c


def skin4():
    c = Canvas(100, 100, WHITE)
    c.shade(panel(100, 100, (240, 246, 255), (72, 112, 200)))
    return c


def glyph3():
    c = Canvas(13, 13, SILVER)
    c.fill(0, 2, 11, 11, (224, 224, 224))
    c.rect(0, 2, 11, 11, BLACK)
    c.fill(1, 3, 10, 3, GRAY)
    for x in (3, 8):  # binder rings
        c.line(x, 0, x, 3, BLACK)
    c.text(3, 5, "21", (64, 64, 64))
    return c


def glyph4():
    # Every pixel gets its own grey, ordered along the diagonal: the button
    # treats the bottom-left colour as transparent, so it must occur only there.
    c = Canvas(13, 13, WHITE)
    order = sorted(((x + y, x, y) for y in range(13) for x in range(13)))
    for rank, (_, x, y) in enumerate(order):
        c.set(x, y, (64 + round(rank * 180 / 168),) * 3)
    return c


# --- BMP writer -------------------------------------------------------------

def write_bmp(path, canvas, bpp):
    """Uncompressed BMP with BITMAPINFOHEADER, bottom-up rows, palette for 4/8 bpp."""
    rows = canvas.px
    if bpp == 4:
        palette = VGA16
    else:  # 8 bpp: just the colours used, sorted so the output is stable
        palette = sorted({p for row in rows for p in row})
        assert len(palette) <= 256, path
    index = {colour: i for i, colour in enumerate(palette)}
    stride = (canvas.w * bpp + 31) // 32 * 4
    data = bytearray()
    for row in reversed(rows):
        ids = [index[p] for p in row]
        if bpp == 4:
            ids += [0] * (len(ids) % 2)
            line = bytes(ids[i] << 4 | ids[i + 1] for i in range(0, len(ids), 2))
        else:
            line = bytes(ids)
        data += line + bytes(stride - len(line))
    pal = b"".join(struct.pack("<4B", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(pal)
    header = struct.pack("<2sIHHI", b"BM", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, canvas.w, canvas.h, 1, bpp, 0, len(data),
                       2835, 2835, len(palette), 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(header + info + pal + data)
    return offset + len(data)


PICTURES = [
    ("picker/res/back.bmp", back, 4),
    ("picker/res/tkrdatepicker.bmp", palette_icon, 4),
    ("calendar/res/yearleft.bmp", lambda: glyph("yearleft"), 4),
    ("calendar/res/monthleft.bmp", lambda: glyph("monthleft"), 4),
    ("calendar/res/monthright.bmp", lambda: glyph("monthright"), 4),
    ("calendar/res/yearright.bmp", lambda: glyph("yearright"), 4),
    ("calendar/res/ok.bmp", lambda: glyph("ok"), 4),
    ("calendar/res/cancel.bmp", lambda: glyph("cancel"), 4),
    ("calendar/res/smallcross.bmp", small_cross, 8),  # (198,198,198) is not in VGA16
    ("demo/res/skin1.bmp", skin1, 8),
    ("demo/res/skin2.bmp", skin2, 8),
    ("demo/res/skin3.bmp", skin3, 8),
    ("demo/res/skin4.bmp", skin4, 8),
    ("demo/res/glyph3.bmp", glyph3, 8),
    ("demo/res/glyph4.bmp", glyph4, 8),
]


def main():
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    for rel, draw, bpp in PICTURES:
        canvas = draw()
        size = write_bmp(root / rel, canvas, bpp)
        print(f"wrote {rel}: {canvas.w}x{canvas.h}, {bpp} bpp, {size} bytes")


if __name__ == "__main__":
    main()
