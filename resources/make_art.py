#!/usr/bin/env python3
"""Draws the program's pictures and writes them beside this script.

    python3 resources/make_art.py

The drawing is a "multiplication table modulo 36": a navy disc with a gold
ring, on which 36 points stand like the hours of a clock, and a chord joins
each point k to the point 2k mod 36; the chords outline a cardioid. It is
drawn from distances to circles and segments, anti-aliased by the distance,
so every size comes from the same description.

Outputs (standard library only, reproducible byte for byte):
  logo.bmp             128 x 126, 8 bits per pixel with a 256-colour palette
                       (the about box stretches it into 73 x 73)
  logo@2x.png          256 x 252 and 384 x 378, RGB: the same picture on the
  logo@3x.png          same grey, for screens scaled above 100 % and 200 %
  dorvenal.ico         32 x 32, 4 bits per pixel, the 16 standard colours,
                       with a 1-bit transparency mask
  icons/dorvenal-N.png N x N, RGBA, for N in 16, 32, 48, 64, 128, 256
Cost: about fifteen seconds, almost all of it the large logos and the 256 px PNG.
"""

import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))

NAVY = (16, 40, 104)
NAVY_RIM = (8, 22, 64)
GOLD = (232, 184, 40)
CHORD = (250, 250, 255)
POINT = (255, 214, 64)
FACE = (212, 208, 200)  # the 3-D face grey behind the logo, which has no transparency

MODULUS = 36
FACTOR = 2


def clamp01(v):
    return 0.0 if v < 0.0 else 1.0 if v > 1.0 else v


def coverage(distance, half_width):
    """Share of a pixel covered by a stroke of the given half width (pixels)."""
    return clamp01(half_width - distance + 0.5)


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else clamp01(((px - ax) * dx + (py - ay) * dy) / length2)
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(qx * qx + qy * qy)


def blend(under, over, alpha):
    return tuple(u + (o - u) * alpha for u, o in zip(under, over))


def render(width, height, detail=True):
    """RGBA rows (floats 0..255, alpha 0..1) of the drawing fitted into the size."""
    size = min(width, height)
    cx, cy = (width - 1) / 2.0, (height - 1) / 2.0
    radius = size / 2.0 - max(0.5, size / 64.0)
    ring = max(1.0, size / 18.0)
    dial = radius - ring * 1.9
    chord_half = max(0.35, size / 300.0)
    points = [
        (cx + dial * math.sin(2 * math.pi * k / MODULUS), cy - dial * math.cos(2 * math.pi * k / MODULUS))
        for k in range(MODULUS)
    ]
    if not detail:  # small sizes: bolder chords, a third of them
        chord_half = max(0.6, size / 60.0)
    step = 1 if detail else 3
    chords = [(points[k], points[(FACTOR * k) % MODULUS]) for k in range(0, MODULUS, step)
              if (FACTOR * k) % MODULUS != k]
    point_radius = max(0.6, size / 90.0)

    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            r = math.hypot(x - cx, y - cy)
            disc = coverage(r - radius, 0.0)
            if disc <= 0.0:
                row.append((0.0, 0.0, 0.0, 0.0))
                continue
            # Navy, darker towards the rim, then the gold ring.
            shade = clamp01((r / radius - 0.55) / 0.45)
            colour = blend(NAVY, NAVY_RIM, shade * 0.8)
            colour = blend(colour, GOLD, coverage(abs(r - (radius - ring / 2.0)), ring / 2.0))
            if r < dial + 2.0:
                ink = 0.0
                for (ax, ay), (bx, by) in chords:
                    ink = max(ink, coverage(segment_distance(x, y, ax, ay, bx, by), chord_half))
                    if ink >= 1.0:
                        break
                colour = blend(colour, CHORD, ink * 0.9)
            for px, py in points if detail or size > 24 else ():
                d = math.hypot(x - px, y - py)
                if d < point_radius + 1.0:
                    colour = blend(colour, POINT, coverage(d, point_radius))
            row.append((colour[0], colour[1], colour[2], disc))
        rows.append(row)
    return rows


def on_background(rows, background):
    return [[blend(background, p[:3], p[3]) for p in row] for row in rows]


def to_byte(v):
    return max(0, min(255, int(round(v))))


# ---------------------------------------------------------------- PNG


def write_png(path, rows, alpha=True):
    """rows: RGBA pixels, or RGB ones with alpha=False (an opaque PNG)."""
    height, width = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for p in row:
            raw += bytes(to_byte(v) for v in p[:3])
            if alpha:
                raw.append(to_byte(p[3] * 255))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    colour_type = 6 if alpha else 2
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------- palettes

# The 16 standard colours of a 4-bit Windows palette.
VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def palette256():
    """The drawing's colours and 14 steps between each two of them, then greys: 256 in all.

    Every pixel is a blend of the drawing's colours, so a palette made of their
    blends holds it without dithering."""
    base = [FACE, NAVY, NAVY_RIM, GOLD, CHORD, POINT]
    colours = list(base)
    for i, a in enumerate(base):
        for b in base[i + 1:]:
            for step in range(1, 15):
                colours.append(tuple(round(u + (v - u) * step / 15.0) for u, v in zip(a, b)))
    greys = 256 - len(colours)
    colours += [(round(255 * i / (greys - 1)),) * 3 for i in range(greys)]
    return colours


def nearest(colour, palette):
    best, best_d = 0, None
    for i, p in enumerate(palette):
        d = (colour[0] - p[0]) ** 2 * 3 + (colour[1] - p[1]) ** 2 * 4 + (colour[2] - p[2]) ** 2 * 2
        if best_d is None or d < best_d:
            best, best_d = i, d
    return best


def quantise(rows, palette):
    """Palette indices, each pixel's nearest colour (no dithering: it would only add noise)."""
    cache = {}
    out = []
    for row in rows:
        line = []
        for p in row:
            key = tuple(to_byte(v) for v in p[:3])
            if key not in cache:
                cache[key] = nearest(key, palette)
            line.append(cache[key])
        out.append(line)
    return out


# ---------------------------------------------------------------- BMP and ICO


def dib_rows(indices, bits):
    """Bottom-up rows of palette indices, each padded to 4 bytes."""
    data = bytearray()
    for row in reversed(indices):
        line = bytearray()
        if bits == 8:
            line += bytes(row)
        else:  # 4 bits: two pixels per byte, the left one in the high nibble
            for x in range(0, len(row), 2):
                right = row[x + 1] if x + 1 < len(row) else 0
                line.append((row[x] << 4) | right)
        while len(line) % 4:
            line.append(0)
        data += line
    return data


def bitmap_info(width, height, bits, colours, image_size):
    return struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, 0, image_size, 3780, 3780,
                       colours, 0)


def palette_bytes(palette):
    return b"".join(bytes((b, g, r, 0)) for r, g, b in palette)


def write_bmp(path, indices, palette):
    height, width = len(indices), len(indices[0])
    pixels = dib_rows(indices, 8)
    info = bitmap_info(width, height, 8, len(palette), len(pixels))
    offset = 14 + len(info) + 4 * len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(path, "wb") as f:
        f.write(header + info + palette_bytes(palette) + pixels)


def write_ico(path, indices, opaque, palette):
    height, width = len(indices), len(indices[0])
    colour = dib_rows(indices, 4)
    mask = bytearray()
    for row in reversed(opaque):
        line = bytearray()
        for x in range(0, width, 8):
            byte = 0
            for bit in range(8):
                if x + bit < width and not row[x + bit]:
                    byte |= 0x80 >> bit
            line.append(byte)
        while len(line) % 4:
            line.append(0)
        mask += line
    # In an icon the height counts the colour and the mask rows together.
    info = bitmap_info(width, height * 2, 4, 16, len(colour) + len(mask))
    image = info + palette_bytes(palette) + colour + mask
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", width, height, 16, 0, 1, 4, len(image), 6 + 16)
    with open(path, "wb") as f:
        f.write(directory + entry + image)


def main():
    os.makedirs(os.path.join(HERE, "icons"), exist_ok=True)

    logo = on_background(render(128, 126), FACE)
    palette = palette256()
    write_bmp(os.path.join(HERE, "logo.bmp"), quantise(logo, palette), palette)
    for scale in (2, 3):
        large = on_background(render(128 * scale, 126 * scale), FACE)
        write_png(os.path.join(HERE, "logo@%dx.png" % scale), large, alpha=False)

    icon = render(32, 32, detail=False)
    opaque = [[p[3] >= 0.5 for p in row] for row in icon]
    icon_indices = quantise(on_background(icon, (0, 0, 128)), VGA16)
    write_ico(os.path.join(HERE, "dorvenal.ico"), icon_indices, opaque, VGA16)

    for size in (16, 32, 48, 64, 128, 256):
        write_png(os.path.join(HERE, "icons", "dorvenal-%d.png" % size), render(size, size, size >= 48))


if __name__ == "__main__":
    main()
