#!/usr/bin/env python3
"""Draws the program's own pictures: the title-bar logo (LOGO.png) and the
program icon (Orvel.png), written into resources/. Plain Python: shapes are
sampled 4x4 per pixel for smooth edges, and the PNG is written by hand."""
import os
import struct
import sys
import zlib

SAMPLES = 4


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(c for px in pixels[y * width:(y + 1) * width] for c in px)
                    for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9))
                  + chunk(b"IEND", b""))


def render(width, height, shapes):
    """shapes: list of (inside(x, y) -> bool, (r, g, b, a)), later ones on top."""
    pixels = []
    for y in range(height):
        for x in range(width):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    fx = x + (sx + 0.5) / SAMPLES
                    fy = y + (sy + 0.5) / SAMPLES
                    colour = (0, 0, 0, 0)
                    for inside, fill in shapes:
                        if inside(fx, fy):
                            colour = blend(colour, fill)
                    a = colour[3] / 255.0
                    acc[0] += colour[0] * a
                    acc[1] += colour[1] * a
                    acc[2] += colour[2] * a
                    acc[3] += a
            n = SAMPLES * SAMPLES
            alpha = acc[3] / n
            if alpha > 0:
                px = tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(alpha * 255)),)
            else:
                px = (0, 0, 0, 0)
            pixels.append(px)
    return pixels


def blend(under, over):
    a = over[3] / 255.0
    if under[3] == 0:
        return over
    return tuple(int(over[i] * a + under[i] * (1 - a)) for i in range(3)) + (max(under[3], over[3]),)


def rounded_rect(left, top, right, bottom, radius):
    def inside(x, y):
        if not (left <= x < right and top <= y < bottom):
            return False
        cx = min(max(x, left + radius), right - radius)
        cy = min(max(y, top + radius), bottom - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def rect(left, top, right, bottom):
    return lambda x, y: left <= x < right and top <= y < bottom


def polyline(points, half_width):
    def inside(x, y):
        for (x1, y1), (x2, y2) in zip(points, points[1:]):
            dx, dy = x2 - x1, y2 - y1
            t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / float(dx * dx + dy * dy)))
            px, py = x1 + t * dx, y1 + t * dy
            if (x - px) ** 2 + (y - py) ** 2 <= half_width ** 2:
                return True
        return False
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


NAVY = (22, 52, 104, 255)
GOLD = (242, 178, 44, 255)
RED = (222, 54, 48, 255)
GREEN = (46, 170, 92, 255)
WHITE = (236, 240, 246, 255)


def icon(size):
    s = size / 32.0
    chart = [(6 * s, 23 * s), (12 * s, 16 * s), (17 * s, 19 * s), (25 * s, 9 * s)]
    return render(size, size, [
        (rounded_rect(0, 0, size, size, 6 * s), NAVY),
        (rect(6 * s, 19 * s, 9 * s, 27 * s), GREEN),
        (rect(12 * s, 15 * s, 15 * s, 27 * s), RED),
        (rect(18 * s, 12 * s, 21 * s, 27 * s), RED),
        (polyline(chart, 1.6 * s), GOLD),
        (circle(25 * s, 9 * s, 2.6 * s), GOLD),
    ])


def logo(width, height):
    # A badge with the icon's rising line, then three blocks growing to the
    # right like a volume bar chart; readable on the dark title bar.
    s = height / 24.0
    chart = [(3 * s, 18 * s), (8 * s, 12 * s), (12 * s, 14.5 * s), (19 * s, 6 * s)]
    shapes = [
        (rounded_rect(0, 0, 22 * s, 24 * s, 4 * s), NAVY),
        (polyline(chart, 1.4 * s), GOLD),
        (circle(19 * s, 6 * s, 2.2 * s), GOLD),
    ]
    x = 26 * s
    for i, h in enumerate((8, 12, 16, 20)):
        colour = RED if i % 2 == 0 else WHITE
        shapes.append((rounded_rect(x, (22 - h) * s, x + 6 * s, 22 * s, 1.2 * s), colour))
        x += 8.5 * s
    shapes.append((rect(26 * s, 22.5 * s, x - 2.5 * s, 23.5 * s), GOLD))
    return render(width, height, shapes)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    write_png(os.path.join(folder, "LOGO.png"), 120, 48, logo(120, 48))
    write_png(os.path.join(folder, "Orvel.png"), 32, 32, icon(32))


if __name__ == "__main__":
    main()
