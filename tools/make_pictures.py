#!/usr/bin/env python3
"""Draws the game's built-in pictures.

    python3 tools/make_pictures.py [ASSETS_DIR]

writes, under ASSETS_DIR (default: the assets/ folder next to tools/):
    Images/landmarks/<name>.png     the landmarks of the World Capitals bank
    Images/categories/<name>.png    the category tiles of the random-category game
    avatars/avatar_<n>.png          the profile avatars

The flags are not drawn here: tools/make_country_banks.py rasterises them from flag-icons.

Standard library only, so the pictures can be rebuilt on any machine with Python 3.
The output is deterministic: running it twice gives the same bytes.

Drawing model: every shape answers "which x ranges do you cover on the horizontal line
at height y?". A pixel row is sampled on SUB lines, and each covered range adds its exact
horizontal overlap to the pixels it crosses. That is exact anti-aliasing across, and
SUB-level anti-aliasing down, for the cost of a few additions per span.
"""

import math
import os
import struct
import sys
import zlib

SUB = 16  # sampled lines per pixel row


# --------------------------------------------------------------------------- shapes

class Shape:
    """Something with a vertical extent [ymin, ymax) that reports covered x ranges."""

    ymin = 0.0
    ymax = 0.0

    def spans(self, y):
        raise NotImplementedError


class Rect(Shape):
    def __init__(self, x0, y0, x1, y1):
        self.x0, self.x1 = min(x0, x1), max(x0, x1)
        self.ymin, self.ymax = min(y0, y1), max(y0, y1)

    def spans(self, y):
        if self.ymin <= y < self.ymax:
            return [(self.x0, self.x1)]
        return []


class Ellipse(Shape):
    """An axis-aligned ellipse (a disc when rx == ry)."""

    def __init__(self, cx, cy, rx, ry=None):
        ry = rx if ry is None else ry
        self.cx, self.cy, self.rx, self.ry = cx, cy, rx, ry
        self.ymin, self.ymax = cy - ry, cy + ry

    def spans(self, y):
        t = (y - self.cy) / self.ry
        if t * t >= 1.0:
            return []
        dx = self.rx * math.sqrt(1.0 - t * t)
        return [(self.cx - dx, self.cx + dx)]


def Disc(cx, cy, r):
    return Ellipse(cx, cy, r, r)


class Polygon(Shape):
    """A closed polygon, filled by the non-zero winding rule."""

    def __init__(self, points):
        self.edges = []
        n = len(points)
        for i in range(n):
            x0, y0 = points[i]
            x1, y1 = points[(i + 1) % n]
            if y0 == y1:
                continue
            winding = 1 if y1 > y0 else -1
            if y0 > y1:
                x0, y0, x1, y1 = x1, y1, x0, y0
            self.edges.append((y0, y1, x0, (x1 - x0) / (y1 - y0), winding))
        ys = [p[1] for p in points]
        self.ymin, self.ymax = min(ys), max(ys)
        # Edges bucketed by pixel row keep a line's work proportional to the edges it meets.
        self.rows = {}
        for edge in self.edges:
            for row in range(math.floor(edge[0]), math.floor(edge[1]) + 1):
                self.rows.setdefault(row, []).append(edge)

    def spans(self, y):
        crossings = []
        for y0, y1, x0, slope, winding in self.rows.get(math.floor(y), ()):
            if y0 <= y < y1:
                crossings.append((x0 + (y - y0) * slope, winding))
        if not crossings:
            return []
        crossings.sort()
        out = []
        level = 0
        start = 0.0
        for x, winding in crossings:
            before = level
            level += winding
            if before == 0 and level != 0:
                start = x
            elif before != 0 and level == 0 and x > start:
                out.append((start, x))
        return out


def _merge(spans):
    spans = sorted(spans)
    out = []
    for a, b in spans:
        if out and a <= out[-1][1]:
            if b > out[-1][1]:
                out[-1] = (out[-1][0], b)
        else:
            out.append((a, b))
    return out


class Union(Shape):
    def __init__(self, *shapes):
        self.shapes = shapes
        self.ymin = min(s.ymin for s in shapes)
        self.ymax = max(s.ymax for s in shapes)

    def spans(self, y):
        got = []
        for s in self.shapes:
            if s.ymin <= y < s.ymax:
                got.extend(s.spans(y))
        return _merge(got)


class Intersect(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.ymin, self.ymax = max(a.ymin, b.ymin), min(a.ymax, b.ymax)

    def spans(self, y):
        if not (self.ymin <= y < self.ymax):
            return []
        sa, sb = _merge(self.a.spans(y)), _merge(self.b.spans(y))
        out = []
        i = j = 0
        while i < len(sa) and j < len(sb):
            lo = max(sa[i][0], sb[j][0])
            hi = min(sa[i][1], sb[j][1])
            if lo < hi:
                out.append((lo, hi))
            if sa[i][1] < sb[j][1]:
                i += 1
            else:
                j += 1
        return out


class Difference(Shape):
    def __init__(self, a, b):
        self.a, self.b = a, b
        self.ymin, self.ymax = a.ymin, a.ymax

    def spans(self, y):
        sa = _merge(self.a.spans(y))
        if not sa or not (self.b.ymin <= y < self.b.ymax):
            return sa
        sb = _merge(self.b.spans(y))
        out = []
        for a, b in sa:
            cur = a
            for c, d in sb:
                if d <= cur or c >= b:
                    continue
                if c > cur:
                    out.append((cur, c))
                cur = max(cur, d)
                if cur >= b:
                    break
            if cur < b:
                out.append((cur, b))
        return out


# ------------------------------------------------------------------ shape helpers

def star_points(cx, cy, r, turn=0.0, points=5, inner=None):
    """A regular star with one point straight up (turned by `turn` radians, clockwise).
    `inner` is the inner radius as a share of r; by default the points' edges line up."""
    if inner is None:
        inner = r * math.cos(2 * math.pi / points) / math.cos(math.pi / points)
    else:
        inner = r * inner
    out = []
    for k in range(2 * points):
        radius = r if k % 2 == 0 else inner
        angle = -math.pi / 2 + turn + k * math.pi / points
        out.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return out


def Star(cx, cy, r, turn=0.0, points=5, inner=None):
    return Polygon(star_points(cx, cy, r, turn, points, inner))


def StarFacing(cx, cy, r, tx, ty):
    """A five-pointed star with one point towards (tx, ty)."""
    return Star(cx, cy, r, math.atan2(ty - cy, tx - cx) + math.pi / 2)


def rotated_ellipse(cx, cy, rx, ry, angle, steps=360):
    ca, sa = math.cos(angle), math.sin(angle)
    pts = []
    for k in range(steps):
        t = 2 * math.pi * k / steps
        x, y = rx * math.cos(t), ry * math.sin(t)
        pts.append((cx + x * ca - y * sa, cy + x * sa + y * ca))
    return Polygon(pts)


def Ring(cx, cy, r_outer, r_inner):
    return Difference(Disc(cx, cy, r_outer), Disc(cx, cy, r_inner))


def Segment(x0, y0, x1, y1, width, round_caps=True):
    """A thick line from (x0, y0) to (x1, y1)."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * width / 2, dx / length * width / 2
    body = Polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])
    if not round_caps:
        return body
    return Union(body, Disc(x0, y0, width / 2), Disc(x1, y1, width / 2))


def Arc(cx, cy, r, width, a0, a1, round_caps=True, steps=120):
    """A band of the given width along the circle of radius r, from angle a0 to a1
    (radians, clockwise on screen since y points down)."""
    ro, ri = r + width / 2, r - width / 2
    outer = [(cx + ro * math.cos(a0 + (a1 - a0) * k / steps),
              cy + ro * math.sin(a0 + (a1 - a0) * k / steps)) for k in range(steps + 1)]
    inner = [(cx + ri * math.cos(a0 + (a1 - a0) * k / steps),
              cy + ri * math.sin(a0 + (a1 - a0) * k / steps)) for k in range(steps, -1, -1)]
    band = Polygon(outer + inner)
    if not round_caps:
        return band
    return Union(band,
                 Disc(cx + r * math.cos(a0), cy + r * math.sin(a0), width / 2),
                 Disc(cx + r * math.cos(a1), cy + r * math.sin(a1), width / 2))


def rounded_rect(x0, y0, x1, y1, radius, steps=24):
    pts = []
    corners = [(x1 - radius, y0 + radius, -math.pi / 2), (x1 - radius, y1 - radius, 0.0),
               (x0 + radius, y1 - radius, math.pi / 2), (x0 + radius, y0 + radius, math.pi)]
    for cx, cy, start in corners:
        for k in range(steps + 1):
            a = start + (math.pi / 2) * k / steps
            pts.append((cx + radius * math.cos(a), cy + radius * math.sin(a)))
    return Polygon(pts)


# ------------------------------------------------------------------------- canvas

def rgb(hex_colour):
    h = hex_colour.lstrip('#')
    return tuple(int(h[i:i + 2], 16) / 255.0 for i in (0, 2, 4))


class Canvas:
    """Premultiplied RGBA, one list of floats per row."""

    def __init__(self, width, height, background=None):
        self.w, self.h = width, height
        if background is None:
            fill = [0.0, 0.0, 0.0, 0.0]
        else:
            r, g, b = rgb(background)
            fill = [r, g, b, 1.0]
        self.rows = [fill * width for _ in range(height)]

    def fill(self, shape, colour, alpha=1.0, clip=None):
        if clip is not None:
            shape = Intersect(shape, clip)
        cr, cg, cb = rgb(colour)
        w = self.w
        top = max(0, math.floor(shape.ymin))
        bottom = min(self.h, math.ceil(shape.ymax))
        weight = 1.0 / SUB
        for row in range(top, bottom):
            cover = [0.0] * (w + 1)
            runs = [0.0] * (w + 2)
            lo, hi = w, -1
            for k in range(SUB):
                y = row + (k + 0.5) / SUB
                if not (shape.ymin <= y < shape.ymax):
                    continue
                for a, b in shape.spans(y):
                    a, b = max(a, 0.0), min(b, float(w))
                    if b <= a:
                        continue
                    ia, ib = int(a), int(b)
                    lo, hi = min(lo, ia), max(hi, min(ib, w - 1))
                    if ia == ib:
                        cover[ia] += (b - a) * weight
                        continue
                    cover[ia] += (ia + 1 - a) * weight
                    runs[ia + 1] += weight
                    runs[ib] -= weight
                    cover[ib] += (b - ib) * weight
            if hi < lo:
                continue
            line = self.rows[row]
            run = 0.0
            for x in range(lo, hi + 1):
                run += runs[x]
                c = (cover[x] + run) * alpha
                if c <= 0.0:
                    continue
                if c > 1.0:
                    c = 1.0
                keep = 1.0 - c
                i = 4 * x
                line[i] = cr * c + line[i] * keep
                line[i + 1] = cg * c + line[i + 1] * keep
                line[i + 2] = cb * c + line[i + 2] * keep
                line[i + 3] = c + line[i + 3] * keep

    def png(self, alpha):
        raw = bytearray()
        for line in self.rows:
            raw.append(0)
            for x in range(self.w):
                r, g, b, a = line[4 * x:4 * x + 4]
                if alpha:
                    if a > 0.0:
                        r, g, b = r / a, g / a, b / a
                    raw.extend((_byte(r), _byte(g), _byte(b), _byte(a)))
                else:
                    raw.extend((_byte(r), _byte(g), _byte(b)))
        return encode_png(self.w, self.h, bytes(raw), 6 if alpha else 2)


def _byte(v):
    return max(0, min(255, int(round(v * 255.0))))


def encode_png(width, height, raw, colour_type):
    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', width, height, 8, colour_type, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
            chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))


# ------------------------------------------------------------------------ landmarks
#
# The World Capitals bank shows landmarks: 600 x 400 scenes of one building each, drawn
# as a clear silhouette with a few details against the sky, so that the shape reads at a
# glance.

LANDMARK_W, LANDMARK_H = 600, 400
GROUND = 340


def landmark_sky(c, top, bottom, ground='#4D7C0F'):
    steps = 85
    t0, t1 = rgb(top), rgb(bottom)
    for k in range(steps):
        f = k / (steps - 1.0)
        colour = '#%02X%02X%02X' % tuple(int(round(255 * (a + (b - a) * f))) for a, b in zip(t0, t1))
        c.fill(Rect(0, GROUND * k / steps, c.w, GROUND * (k + 1) / steps + 0.5), colour)
    c.fill(Rect(0, GROUND, c.w, c.h), ground)


def landmark_eiffel_tower(c):
    landmark_sky(c, '#7DD3FC', '#E0F2FE')
    iron = '#6B4F3A'
    cx = 300
    # Four legs curving in to the first platform, the tapering mast above.
    legs = [(cx - 150, GROUND), (cx - 95, GROUND), (cx - 52, 240), (cx - 78, 240)]
    c.fill(Polygon(legs), iron)
    c.fill(Polygon([(2 * cx - x, y) for x, y in legs]), iron)
    c.fill(Arc(cx, GROUND + 10, 68, 16, math.radians(180), math.radians(360), False), iron)
    c.fill(Rect(cx - 96, 226, cx + 96, 244), iron)
    c.fill(Polygon([(cx - 62, 226), (cx + 62, 226), (cx + 30, 150), (cx - 30, 150)]), iron)
    c.fill(Rect(cx - 42, 140, cx + 42, 154), iron)
    c.fill(Polygon([(cx - 28, 140), (cx + 28, 140), (cx + 6, 40), (cx - 6, 40)]), iron)
    c.fill(Rect(cx - 10, 36, cx + 10, 44), iron)
    c.fill(Rect(cx - 2, 14, cx + 2, 40), iron)


def landmark_big_ben(c):
    landmark_sky(c, '#93C5FD', '#DBEAFE')
    stone = '#C8A66B'
    dark = '#8A6B3C'
    cx = 300
    c.fill(Rect(cx - 44, 150, cx + 44, GROUND), stone)
    for x in range(int(cx - 36), int(cx + 36), 14):
        c.fill(Rect(x, 170, x + 6, GROUND - 10), dark)
    c.fill(Rect(cx - 52, 70, cx + 52, 150), stone)
    c.fill(Disc(cx, 110, 34), '#F8FAFC')
    c.fill(Ring(cx, 110, 34, 30), '#1F2937')
    c.fill(Segment(cx, 110, cx, 86, 4), '#1F2937')
    c.fill(Segment(cx, 110, cx + 16, 118, 4), '#1F2937')
    c.fill(Rect(cx - 46, 54, cx + 46, 70), dark)
    c.fill(Polygon([(cx - 40, 54), (cx + 40, 54), (cx, 2)]), '#475569')
    # The Palace of Westminster beside it.
    c.fill(Rect(0, 250, cx - 44, GROUND), stone)
    c.fill(Rect(cx + 44, 250, c.w, GROUND), stone)
    for x in list(range(16, int(cx - 60), 40)) + list(range(int(cx + 64), c.w - 20, 40)):
        c.fill(Polygon([(x, 250), (x + 8, 228), (x + 16, 250)]), stone)
        c.fill(Rect(x + 4, 266, x + 12, 300), dark)


def landmark_tower_bridge(c):
    landmark_sky(c, '#A5B4FC', '#E0E7FF', ground='#1E3A8A')
    stone = '#CBB994'
    blue = '#3B82F6'
    for cx in (190, 410):
        c.fill(Rect(cx - 36, 110, cx + 36, GROUND + 20), stone)
        c.fill(Polygon([(cx - 40, 110), (cx + 40, 110), (cx, 56)]), '#475569')
        for dx in (-36, 36):
            c.fill(Polygon([(cx + dx - 8, 110), (cx + dx + 8, 110), (cx + dx, 84)]), '#475569')
        c.fill(Rect(cx - 12, 150, cx + 12, 210), '#6B5B3E')
    c.fill(Rect(226, 124, 374, 146), blue)
    c.fill(Rect(226, 262, 374, 280), blue)
    c.fill(Rect(0, 262, 154, 280), blue)
    c.fill(Rect(446, 262, 600, 280), blue)
    c.fill(Arc(80, 120, 160, 10, math.radians(25), math.radians(75), False), blue)
    c.fill(Arc(520, 120, 160, 10, math.radians(105), math.radians(155), False), blue)


def landmark_colosseum(c):
    landmark_sky(c, '#7DD3FC', '#FEF3C7', ground='#A3A3A3')
    stone = '#D6B98C'
    shade = '#8B6F47'
    # The tall outer wall on the left, broken down to the lower rings on the right.
    c.fill(Polygon([(40, GROUND), (40, 90), (380, 90), (420, 150), (470, 150), (520, 210), (560, 210), (560, GROUND)]), stone)
    for row, (top, bottom) in enumerate(((110, 160), (176, 226), (242, 292))):
        right = (380, 460, 540)[row]
        for x in range(56, right, 44):
            c.fill(Rect(x, top + 12, x + 26, bottom), shade)
            c.fill(Disc(x + 13, top + 12, 13), shade)
    c.fill(Rect(40, 90, 380, 104), shade)
    for x in range(56, 370, 44):
        c.fill(Rect(x, 66, x + 18, 90), stone)


def landmark_brandenburg_gate(c):
    landmark_sky(c, '#BAE6FD', '#F0F9FF', ground='#9CA3AF')
    stone = '#E7D9B8'
    shade = '#A08C62'
    c.fill(Rect(90, 176, 510, 206), stone)
    c.fill(Rect(80, 206, 520, 222), shade)
    for k in range(6):
        x = 96 + k * 76
        c.fill(Rect(x, 222, x + 28, GROUND - 12), stone)
    c.fill(Rect(80, GROUND - 14, 520, GROUND), shade)
    c.fill(Polygon([(200, 176), (400, 176), (380, 150), (220, 150)]), stone)
    # The quadriga on top.
    green = '#2F6B5E'
    c.fill(rounded_rect(236, 118, 364, 150, 10), green)
    for x in (250, 280, 320, 350):
        c.fill(Polygon([(x - 8, 118), (x + 8, 118), (x + 4, 92), (x - 4, 92)]), green)
    c.fill(Rect(296, 70, 304, 118), green)
    c.fill(Disc(300, 66, 10), green)


def landmark_st_basils(c):
    landmark_sky(c, '#93C5FD', '#E0F2FE', ground='#9F1239')
    wall = '#B91C1C'
    c.fill(Rect(100, 230, 500, GROUND), wall)
    for x in range(120, 490, 40):
        c.fill(Rect(x, 262, x + 18, 300), '#FDE68A')
    domes = [(300, 40, 60, '#16A34A', 14), (180, 120, 50, '#2563EB', 0), (420, 120, 50, '#F59E0B', 0),
             (240, 150, 40, '#DC2626', 0), (360, 150, 40, '#0D9488', 0)]
    for cx, top, r, colour, spire in domes:
        c.fill(Rect(cx - r * 0.55, top + r * 1.2, cx + r * 0.55, 232), '#F1E3C6')
        c.fill(Ellipse(cx, top + r * 0.75, r * 0.72, r * 0.6), colour)
        c.fill(Polygon([(cx - r * 0.45, top + r * 0.45), (cx + r * 0.45, top + r * 0.45), (cx, top - r * 0.35)]), colour)
        for k in range(-2, 3):
            c.fill(Segment(cx + k * r * 0.22, top + r * 1.25, cx + k * r * 0.08, top, 3), '#F8FAFC', clip=Ellipse(cx, top + r * 0.75, r * 0.72, r * 0.6))
        c.fill(Rect(cx - 2, top - r * 0.35 - 22 - spire, cx + 2, top - r * 0.3), '#CA8A04')
    c.fill(Rect(276, 120, 324, 232), '#F1E3C6')
    c.fill(Polygon([(270, 122), (330, 122), (300, 64)]), '#16A34A')


def landmark_parthenon(c):
    landmark_sky(c, '#60A5FA', '#DBEAFE', ground='#B45309')
    marble = '#EDE5D4'
    shade = '#B8AA8C'
    c.fill(Polygon([(0, GROUND), (0, 300), (120, 288), (480, 288), (600, 300), (600, GROUND)]), '#A16207')
    c.fill(Rect(90, 270, 510, 290), marble)
    c.fill(Rect(100, 256, 500, 272), shade)
    for k in range(8):
        x = 112 + k * 52
        c.fill(Rect(x, 150, x + 28, 256), marble)
        c.fill(Rect(x + 12, 150, x + 16, 256), shade)
    c.fill(Rect(96, 126, 504, 150), marble)
    c.fill(Rect(96, 118, 504, 128), shade)
    c.fill(Polygon([(110, 118), (490, 118), (300, 84)]), marble)


def landmark_us_capitol(c):
    landmark_sky(c, '#7DD3FC', '#F0F9FF')
    white = '#F8FAFC'
    shade = '#CBD5E1'
    c.fill(Rect(40, 250, 560, GROUND), white)
    for x in range(56, 548, 26):
        c.fill(Rect(x, 262, x + 10, GROUND - 6), shade)
    c.fill(Rect(220, 200, 380, 250), white)
    c.fill(Polygon([(210, 200), (390, 200), (300, 176)]), white)
    c.fill(Rect(236, 142, 364, 176), white)
    for x in range(242, 364, 16):
        c.fill(Rect(x, 146, x + 6, 176), shade)
    c.fill(Intersect(Ellipse(300, 142, 78, 86), Rect(200, 40, 400, 142)), white)
    for k in (-2, -1, 0, 1, 2):
        c.fill(Rect(300 + k * 28 - 2, 80, 300 + k * 28 + 2, 140), shade, clip=Ellipse(300, 142, 78, 86))
    c.fill(Rect(288, 40, 312, 62), white)
    c.fill(Disc(300, 36, 10), white)
    c.fill(Rect(298, 14, 302, 32), '#64748B')


def landmark_atomium(c):
    landmark_sky(c, '#60A5FA', '#E0F2FE')
    steel = '#CBD5E1'
    dark = '#64748B'
    # Nine spheres: the corners of a cube stood on one corner, and its centre. Seen from the
    # side the corners lie on two rings of three between the top and the bottom one, so the
    # near and far ones of the rings line up above and below the centre; the tubes are the
    # cube's edges and its four long diagonals.
    cx, cy, s = 300, 172, 150
    r = s * math.sqrt(8) / 3
    corners = [(0.0, -s, 0.0)]
    corners += [(r * math.sin(math.radians(a)), -s / 3, math.cos(math.radians(a))) for a in (0, 120, 240)]
    corners += [(r * math.sin(math.radians(a)), s / 3, math.cos(math.radians(a))) for a in (60, 180, 300)]
    corners += [(0.0, s, 0.0)]
    edges = [(0, 1), (0, 2), (0, 3), (7, 4), (7, 5), (7, 6),
             (1, 4), (1, 6), (2, 4), (2, 5), (3, 5), (3, 6)]
    pos = [(cx + x, cy + y) for x, y, _ in corners]
    for a, b in edges:
        c.fill(Segment(pos[a][0], pos[a][1], pos[b][0], pos[b][1], 9), dark)
    for x, y in pos:
        c.fill(Segment(x, y, cx, cy, 9), dark)
    c.fill(Segment(cx, cy + s, cx, GROUND, 14), dark)
    for k in (4, 5, 6):
        x, y = pos[k]
        c.fill(Segment(x, y, cx + (x - cx) * 1.5, GROUND, 8), dark)
    # The far spheres first, so the near ones overlap them.
    spheres = sorted([(z, x, y) for (x, y), (_, _, z) in zip(pos, corners)] + [(0.0, cx, cy)])
    for z, x, y in spheres:
        c.fill(Disc(x, y, 23), steel)
        c.fill(Disc(x - 7, y - 7, 7), '#F8FAFC')


def landmark_petronas_towers(c):
    landmark_sky(c, '#1E3A8A', '#60A5FA', ground='#1F2937')
    steel = '#CBD5E1'
    shade = '#94A3B8'
    for cx in (210, 390):
        for k, (half, top) in enumerate(((46, 120), (40, 90), (32, 66), (24, 46), (14, 30))):
            c.fill(Rect(cx - half, top, cx + half, GROUND), steel)
        for y in range(130, GROUND, 16):
            c.fill(Rect(cx - 40, y, cx + 40, y + 4), shade)
        c.fill(Polygon([(cx - 5, 30), (cx + 5, 30), (cx, -20)]), steel)
    c.fill(Rect(256, 200, 344, 214), steel)
    c.fill(Segment(256, 250, 290, 214, 6), shade)
    c.fill(Segment(344, 250, 310, 214, 6), shade)


def landmark_temple_of_heaven(c):
    # The Hall of Prayer for Good Harvests is round: three round marble terraces, a round
    # drum under each of its three round blue roofs, whose eaves show as ellipses seen a
    # little from above.
    landmark_sky(c, '#93C5FD', '#EFF6FF', ground='#E5E7EB')
    blue = '#1E40AF'
    eave = '#1E3A8A'
    red = '#B91C1C'
    marble = '#F8FAFC'
    shade = '#CBD5E1'
    cx = 300
    for rx, y in ((210, 322), (184, 306), (158, 290)):
        c.fill(Ellipse(cx, y + 4, rx, 16), shade)
        c.fill(Rect(cx - rx, y - 10, cx + rx, y + 4), marble)
        c.fill(Ellipse(cx, y - 10, rx, 14), marble)
    for half, top, bottom, drum_bottom in ((150, 212, 236, 284), (118, 142, 166, 212), (86, 78, 102, 142)):
        drum = half * 0.72
        c.fill(Rect(cx - drum, bottom, cx + drum, drum_bottom), red)
        c.fill(Ellipse(cx, drum_bottom, drum, 8), red)
        c.fill(Rect(cx - drum, bottom + 8, cx + drum, bottom + 14), '#F59E0B')
        c.fill(Ellipse(cx, bottom, half, 12), eave)
        c.fill(Polygon([(cx - half, bottom), (cx + half, bottom), (cx + half * 0.55, top), (cx - half * 0.55, top)]), blue)
        c.fill(Ellipse(cx, top, half * 0.55, 6), blue)
    c.fill(Polygon([(cx - 48, 80), (cx + 48, 80), (cx, 42)]), blue)
    c.fill(Disc(cx, 38, 10), '#F59E0B')
    c.fill(Rect(cx - 3, 14, cx + 3, 30), '#F59E0B')


def landmark_marina_bay_sands(c):
    landmark_sky(c, '#F97316', '#FDE68A', ground='#0E7490')
    tower = '#E2E8F0'
    shade = '#94A3B8'
    for x in (150, 270, 390):
        c.fill(Polygon([(x, GROUND), (x, 110), (x + 56, 104), (x + 70, GROUND)]), tower)
        for y in range(124, GROUND, 18):
            c.fill(Rect(x + 4, y, x + 62, y + 4), shade)
    # The SkyPark across the tops, reaching out past the last tower.
    c.fill(Polygon([(120, 86), (540, 80), (548, 96), (120, 104)]), '#CBD5E1')
    c.fill(Rect(120, 80, 160, 88), '#64748B')


LANDMARKS = [
    ('eiffel_tower', landmark_eiffel_tower),
    ('big_ben', landmark_big_ben),
    ('tower_bridge', landmark_tower_bridge),
    ('colosseum', landmark_colosseum),
    ('brandenburg_gate', landmark_brandenburg_gate),
    ('st_basils_cathedral', landmark_st_basils),
    ('parthenon', landmark_parthenon),
    ('us_capitol', landmark_us_capitol),
    ('atomium', landmark_atomium),
    ('petronas_towers', landmark_petronas_towers),
    ('temple_of_heaven', landmark_temple_of_heaven),
    ('marina_bay_sands', landmark_marina_bay_sands),
]


# ------------------------------------------------------------------ category tiles

INDIGO_DEEP = '#1E1B4B'
INDIGO_BAND = '#312E81'
INDIGO_BUTTON = '#4338CA'
AMBER = '#F59E0B'
WHITE = '#F8FAFC'
LAVENDER = '#C7D2FE'

TILE = 512


def tile_background(c):
    c.fill(rounded_rect(8, 8, TILE - 8, TILE - 8, 96), INDIGO_BUTTON)
    c.fill(Disc(256, 256, 200), INDIGO_BAND, alpha=0.55)


def tile_general(c):
    # A light bulb with rays.
    bulb = Union(Disc(256, 214, 112),
                 Polygon([(172, 286), (340, 286), (306, 352), (206, 352)]))
    c.fill(bulb, AMBER)
    c.fill(Arc(256, 214, 76, 20, math.radians(200), math.radians(250)), WHITE, alpha=0.85)
    c.fill(rounded_rect(198, 360, 314, 388, 14), LAVENDER)
    c.fill(rounded_rect(206, 396, 306, 424, 14), LAVENDER)
    c.fill(Ellipse(256, 432, 32, 22), LAVENDER)
    for deg in (-160, -125, -90, -55, -20):
        a = math.radians(deg)
        c.fill(Segment(256 + 140 * math.cos(a), 214 + 140 * math.sin(a),
                       256 + 180 * math.cos(a), 214 + 180 * math.sin(a), 20), WHITE)


def tile_science(c):
    # An atom: three orbits round an amber nucleus, one electron on each.
    for deg in (0, 60, 120):
        a = math.radians(deg)
        ring = Difference(rotated_ellipse(256, 256, 196, 72, a),
                          rotated_ellipse(256, 256, 174, 52, a))
        c.fill(ring, WHITE)
    c.fill(Disc(256, 256, 42), AMBER)
    for deg, t in ((0, 0.0), (60, 2.2), (120, 4.0)):
        a = math.radians(deg)
        x, y = 185 * math.cos(t), 62 * math.sin(t)
        c.fill(Disc(256 + x * math.cos(a) - y * math.sin(a),
                    256 + x * math.sin(a) + y * math.cos(a), 20), AMBER)


def tile_geography(c):
    # A desk globe: meridians and parallels on a pale sphere, held by an amber stand.
    cx, cy, r = 256, 226, 150
    globe = Disc(cx, cy, r)
    c.fill(globe, LAVENDER)
    line = INDIGO_DEEP
    c.fill(Difference(Ellipse(cx, cy, 70, r), Ellipse(cx, cy, 54, r - 14)), line, clip=globe)
    c.fill(Rect(cx - 8, cy - r, cx + 8, cy + r), line, clip=globe)
    for y in (cy, cy - 76, cy + 76):
        c.fill(Rect(cx - r, y - 8, cx + r, y + 8), line, clip=globe)
    c.fill(Ring(cx, cy, r + 10, r - 4), WHITE)
    c.fill(Arc(cx, cy, r + 30, 20, math.radians(15), math.radians(165)), AMBER)
    c.fill(Rect(cx - 10, cy + r + 36, cx + 10, 430), AMBER)
    c.fill(rounded_rect(176, 424, 336, 450, 13), AMBER)


def tile_history(c):
    # A classical temple: pediment, entablature, four columns, steps.
    c.fill(Polygon([(92, 186), (256, 96), (420, 186)]), AMBER)
    c.fill(Rect(100, 194, 412, 226), AMBER)
    for x in (128, 200, 272, 344):
        c.fill(Rect(x, 240, x + 40, 378), WHITE)
        c.fill(Rect(x - 6, 234, x + 46, 246), WHITE)
    c.fill(Rect(104, 386, 408, 410), AMBER)
    c.fill(Rect(80, 418, 432, 446), AMBER)


def tile_sport(c):
    # A ball with seams.
    ball = Disc(256, 256, 176)
    c.fill(ball, AMBER)
    seam = INDIGO_DEEP
    c.fill(Rect(247, 70, 265, 442), seam, clip=ball)
    c.fill(Rect(70, 247, 442, 265), seam, clip=ball)
    c.fill(Ring(40, 256, 158, 140), seam, clip=ball)
    c.fill(Ring(472, 256, 158, 140), seam, clip=ball)
    c.fill(Ring(256, 256, 188, 170), WHITE)


def tile_flags(c):
    # A flag waving on its pole.
    c.fill(rounded_rect(128, 96, 150, 448, 11), WHITE)
    c.fill(Disc(139, 92, 20), AMBER)
    top, bottom = [], []
    for k in range(61):
        x = 150 + 262 * k / 60.0
        wave = 18 * math.sin(2 * math.pi * k / 60.0)
        top.append((x, 120 + wave))
        bottom.append((x, 300 + wave))
    c.fill(Polygon(top + bottom[::-1]), AMBER)
    band_top = [(x, y + 60) for x, y in top]
    band_bottom = [(x, y - 60) for x, y in bottom]
    c.fill(Polygon(band_top + band_bottom[::-1]), WHITE)


def tile_capitals(c):
    # A skyline of the world's capitals under a map pin.
    for x0, x1, top in ((92, 150, 300), (150, 196, 250), (196, 252, 330), (260, 300, 210), (300, 352, 280),
                        (352, 396, 240), (396, 420, 320)):
        c.fill(Rect(x0, top, x1, 420), WHITE)
    c.fill(Polygon([(256, 210), (304, 210), (280, 150)]), WHITE)
    c.fill(Intersect(Disc(174, 250, 26), Rect(148, 220, 200, 250)), WHITE)
    c.fill(rounded_rect(84, 416, 428, 440, 12), LAVENDER)
    for x, y in ((110, 330), (110, 370), (214, 350), (214, 390), (318, 300), (318, 340), (370, 280), (370, 330)):
        c.fill(Rect(x, y, x + 14, y + 18), INDIGO_BAND)
    pin = Union(Disc(330, 142, 58), Polygon([(282, 172), (378, 172), (330, 246)]))
    c.fill(pin, AMBER)
    c.fill(Disc(330, 140, 24), INDIGO_BUTTON)


def tile_science_extra(c):
    # A conical flask half full, bubbles rising, and a spark beside it.
    glass = Polygon([(222, 110), (290, 110), (290, 216), (396, 420), (116, 420), (222, 216)])
    c.fill(glass, WHITE)
    c.fill(Polygon([(240, 128), (272, 128), (272, 222), (366, 400), (146, 400), (240, 222)]), INDIGO_BUTTON)
    c.fill(Polygon([(198, 300), (314, 300), (366, 400), (146, 400)]), AMBER)
    c.fill(rounded_rect(206, 92, 306, 118, 12), WHITE)
    for x, y, r in ((236, 270, 12), (268, 240, 9), (250, 200, 7), (262, 164, 5)):
        c.fill(Disc(x, y, r), LAVENDER)
    c.fill(Star(392, 158, 54, points=4, inner=0.32), AMBER)
    c.fill(Star(130, 196, 28, points=4, inner=0.32), LAVENDER)


def tile_film_tv(c):
    # A clapperboard: a striped clapper opened above the slate, a play mark on the slate.
    c.fill(rounded_rect(112, 214, 400, 420, 18), WHITE)
    band = Rect(112, 214, 400, 262)
    c.fill(band, INDIGO_DEEP)
    for k in range(-1, 7):
        x = 112 + 56 * k
        c.fill(Polygon([(x + 10, 214), (x + 38, 214), (x + 18, 262), (x - 10, 262)]), AMBER, clip=band)
    hinge_x, hinge_y = 120, 196
    angle = math.radians(-14)
    ca, sa = math.cos(angle), math.sin(angle)

    def turn(x, y):
        return (hinge_x + x * ca - y * sa, hinge_y + x * sa + y * ca)

    clapper = Polygon([turn(0, -24), turn(280, -24), turn(280, 20), turn(0, 20)])
    c.fill(clapper, INDIGO_DEEP)
    for k in range(-1, 7):
        x = 56 * k
        c.fill(Polygon([turn(x + 10, -24), turn(x + 38, -24), turn(x + 18, 20), turn(x - 10, 20)]),
               AMBER, clip=clapper)
    c.fill(Disc(hinge_x, hinge_y + 2, 14), LAVENDER)
    c.fill(Polygon([(226, 292), (226, 388), (306, 340)]), AMBER)


def tile_music(c):
    # Two beamed quavers, and a small one beside them.
    for x, y in ((178, 372), (336, 336)):
        c.fill(rotated_ellipse(x, y, 46, 32, math.radians(-22)), AMBER)
    c.fill(Rect(206, 150, 226, 366), WHITE)
    c.fill(Rect(364, 114, 384, 330), WHITE)
    c.fill(Polygon([(206, 150), (384, 114), (384, 162), (206, 198)]), WHITE)
    c.fill(rotated_ellipse(118, 198, 26, 18, math.radians(-22)), LAVENDER)
    c.fill(Rect(132, 108, 142, 196), LAVENDER)
    c.fill(Polygon([(142, 108), (172, 132), (170, 150), (142, 130)]), LAVENDER)


def tile_art_literature(c):
    # An open book with lines of text, and a paintbrush laid across its corner.
    c.fill(Polygon([(80, 200), (240, 176), (256, 196), (256, 410), (240, 392), (80, 414)]), WHITE)
    c.fill(Polygon([(432, 200), (272, 176), (256, 196), (256, 410), (272, 392), (432, 414)]), WHITE)
    c.fill(Rect(252, 190, 260, 412), LAVENDER)
    for k in range(5):
        y = 232 + 32 * k
        c.fill(rounded_rect(108, y - 6 - k * 0.4, 224, y + 6, 6), LAVENDER)
        c.fill(rounded_rect(288, y - 6, 404 - (40 if k == 4 else 0), y + 6, 6), LAVENDER)
    c.fill(Segment(300, 150, 432, 70, 22), AMBER)
    c.fill(Segment(266, 171, 300, 150, 28, round_caps=False), WHITE)
    c.fill(Polygon([(254, 162), (276, 196), (220, 226), (226, 200)]), INDIGO_DEEP)


def tile_technology(c):
    # A microchip: an amber die on a pale package with pins on every side.
    for k in range(5):
        off = 156 + 50 * k
        c.fill(rounded_rect(off - 9, 96, off + 9, 140, 5), WHITE)
        c.fill(rounded_rect(off - 9, 372, off + 9, 416, 5), WHITE)
        c.fill(rounded_rect(96, off - 9, 140, off + 9, 5), WHITE)
        c.fill(rounded_rect(372, off - 9, 416, off + 9, 5), WHITE)
    c.fill(rounded_rect(128, 128, 384, 384, 26), LAVENDER)
    c.fill(rounded_rect(176, 176, 336, 336, 16), AMBER)
    c.fill(rounded_rect(212, 212, 300, 300, 10), INDIGO_DEEP)
    c.fill(Disc(148, 148, 8), INDIGO_BAND)


def tile_food_drink(c):
    # A plate between a fork and a knife.
    c.fill(Disc(256, 262, 138), WHITE)
    c.fill(Ring(256, 262, 104, 92), LAVENDER)
    c.fill(Disc(256, 262, 62), AMBER)
    # fork, left
    c.fill(rounded_rect(80, 250, 100, 430, 10), AMBER)
    c.fill(rounded_rect(66, 170, 114, 262, 16), AMBER)
    for x in (66, 84, 102):
        c.fill(rounded_rect(x, 96, x + 12, 200, 6), AMBER)
    # knife, right
    c.fill(rounded_rect(412, 270, 432, 430, 10), AMBER)
    c.fill(Polygon([(412, 280), (412, 110), (424, 96), (440, 120), (440, 280)]), AMBER)


def tile_mythology(c):
    # A thunderbolt striking from a cloud, the sign of the sky gods.
    cloud = Union(Disc(196, 200, 62), Disc(270, 170, 78), Disc(340, 208, 56),
                  rounded_rect(140, 196, 392, 262, 32))
    c.fill(cloud, WHITE)
    c.fill(Polygon([(262, 232), (322, 232), (288, 318), (336, 318), (228, 454), (254, 350), (206, 350)]), AMBER)
    for x, y, r in ((112, 330, 22), (400, 348, 28), (150, 420, 14)):
        c.fill(Star(x, y, r, points=4, inner=0.32), LAVENDER)


def tile_nature(c):
    # A paw print with a leaf above it.
    # The leaf is the lens where two discs overlap; its tips are (96, 96) and (196, 196).
    leaf = Intersect(Disc(205.6, 86.4, 110), Disc(86.4, 205.6, 110))
    c.fill(Segment(186, 186, 214, 214, 10), LAVENDER)
    c.fill(leaf, LAVENDER)
    c.fill(Segment(106, 106, 186, 186, 7), INDIGO_BUTTON, clip=leaf)
    for x, y, rx, ry, deg in ((226, 300, 29, 37, -22), (288, 258, 30, 39, -6), (356, 262, 30, 39, 8),
                              (410, 312, 27, 35, 28)):
        c.fill(rotated_ellipse(x, y, rx, ry, math.radians(deg)), AMBER)
    c.fill(Union(Ellipse(320, 388, 78, 60), Ellipse(320, 360, 54, 40)), AMBER)


def tile_video_games(c):
    # A game controller: a D-pad on the left, four buttons on the right.
    body = Union(rounded_rect(96, 186, 416, 330, 72),
                 Disc(150, 330, 62), Disc(362, 330, 62))
    c.fill(body, WHITE)
    c.fill(rounded_rect(136, 244, 220, 272, 6), INDIGO_DEEP)
    c.fill(rounded_rect(164, 216, 192, 300, 6), INDIGO_DEEP)
    for x, y in ((350, 222), (350, 294), (314, 258), (386, 258)):
        c.fill(Disc(x, y, 20), AMBER)
    c.fill(rounded_rect(234, 250, 278, 266, 8), LAVENDER)


TILES = [
    ('general', tile_general),
    ('science', tile_science),
    ('geography', tile_geography),
    ('history', tile_history),
    ('sport', tile_sport),
    ('flags', tile_flags),
    ('capitals', tile_capitals),
    ('science_extra', tile_science_extra),
    ('film_tv', tile_film_tv),
    ('music', tile_music),
    ('art_literature', tile_art_literature),
    ('technology', tile_technology),
    ('food_drink', tile_food_drink),
    ('mythology', tile_mythology),
    ('nature', tile_nature),
    ('video_games', tile_video_games),
]


# ------------------------------------------------------------------------ avatars

AV = 256
DARK = '#1F2937'


def eyes(c, clip, left, right, y, r=17, pupil=9, look=(2, 2)):
    for x in (left, right):
        c.fill(Disc(x, y, r), '#FFFFFF', clip=clip)
        c.fill(Disc(x + look[0], y + look[1], pupil), DARK, clip=clip)
        c.fill(Disc(x + look[0] - 3, y + look[1] - 4, 3), '#FFFFFF', clip=clip)


def smile(c, clip, cx, cy, r, width=8, colour=DARK, spread=55):
    c.fill(Arc(cx, cy, r, width, math.radians(90 - spread), math.radians(90 + spread)), colour, clip=clip)


def avatar_cat(c, clip):
    face = '#FB923C'
    c.fill(Polygon([(62, 120), (74, 38), (126, 86)]), face, clip=clip)
    c.fill(Polygon([(194, 120), (182, 38), (130, 86)]), face, clip=clip)
    c.fill(Polygon([(76, 104), (82, 60), (110, 86)]), '#FDBA74', clip=clip)
    c.fill(Polygon([(180, 104), (174, 60), (146, 86)]), '#FDBA74', clip=clip)
    c.fill(Ellipse(128, 146, 82, 72), face, clip=clip)
    eyes(c, clip, 98, 158, 132)
    c.fill(Polygon([(118, 160), (138, 160), (128, 172)]), '#F472B6', clip=clip)
    smile(c, clip, 118, 168, 12, 6, spread=70)
    smile(c, clip, 138, 168, 12, 6, spread=70)
    for dy in (-6, 8):
        c.fill(Segment(44, 164 + dy * 1.5, 92, 166 + dy * 0.5, 4), WHITE, clip=clip)
        c.fill(Segment(212, 164 + dy * 1.5, 164, 166 + dy * 0.5, 4), WHITE, clip=clip)


def avatar_bear(c, clip):
    fur, muzzle = '#B45309', '#FDE68A'
    for x in (70, 186):
        c.fill(Disc(x, 70, 32), fur, clip=clip)
        c.fill(Disc(x, 70, 16), '#F59E0B', clip=clip)
    c.fill(Disc(128, 142, 86), fur, clip=clip)
    c.fill(Ellipse(128, 176, 44, 34), muzzle, clip=clip)
    eyes(c, clip, 96, 160, 128, r=13, pupil=8)
    c.fill(Ellipse(128, 162, 14, 10), DARK, clip=clip)
    smile(c, clip, 128, 174, 14, 6)


def avatar_bunny(c, clip):
    fur = '#F8FAFC'
    for x, tilt in ((96, -0.18), (160, 0.18)):
        c.fill(rotated_ellipse(x, 56, 22, 62, tilt), fur, clip=clip)
        c.fill(rotated_ellipse(x, 60, 11, 44, tilt), '#FBCFE8', clip=clip)
    c.fill(Ellipse(128, 158, 80, 72), fur, clip=clip)
    eyes(c, clip, 100, 156, 146, r=13, pupil=9, look=(0, 2))
    c.fill(Ellipse(128, 172, 10, 7), '#F472B6', clip=clip)
    c.fill(Disc(82, 178, 12), '#FBCFE8', clip=clip)
    c.fill(Disc(174, 178, 12), '#FBCFE8', clip=clip)
    smile(c, clip, 128, 180, 12, 5)


def avatar_frog(c, clip):
    skin = '#22C55E'
    c.fill(Disc(88, 92, 34), skin, clip=clip)
    c.fill(Disc(168, 92, 34), skin, clip=clip)
    c.fill(Ellipse(128, 160, 96, 66), skin, clip=clip)
    eyes(c, clip, 88, 168, 90, r=22, pupil=11, look=(0, 3))
    smile(c, clip, 128, 142, 50, 8, colour='#14532D', spread=50)
    c.fill(Disc(72, 168, 12), '#FDA4AF', clip=clip)
    c.fill(Disc(184, 168, 12), '#FDA4AF', clip=clip)


def avatar_robot(c, clip):
    metal = '#CBD5E1'
    c.fill(Rect(124, 44, 132, 74), metal, clip=clip)
    c.fill(Disc(128, 42, 11), '#F59E0B', clip=clip)
    c.fill(rounded_rect(56, 72, 200, 208, 28), metal, clip=clip)
    c.fill(rounded_rect(44, 118, 60, 162, 6), '#94A3B8', clip=clip)
    c.fill(rounded_rect(196, 118, 212, 162, 6), '#94A3B8', clip=clip)
    c.fill(rounded_rect(80, 106, 118, 142, 8), INDIGO_DEEP, clip=clip)
    c.fill(rounded_rect(138, 106, 176, 142, 8), INDIGO_DEEP, clip=clip)
    c.fill(Disc(99, 124, 8), '#5EEAD4', clip=clip)
    c.fill(Disc(157, 124, 8), '#5EEAD4', clip=clip)
    c.fill(rounded_rect(90, 162, 166, 186, 8), INDIGO_DEEP, clip=clip)
    for x in (106, 122, 138, 154):
        c.fill(Rect(x - 2, 164, x + 2, 184), metal, clip=clip)


def avatar_owl(c, clip):
    body = '#A16207'
    c.fill(Polygon([(58, 92), (70, 38), (110, 76)]), body, clip=clip)
    c.fill(Polygon([(198, 92), (186, 38), (146, 76)]), body, clip=clip)
    c.fill(Ellipse(128, 150, 86, 88), body, clip=clip)
    c.fill(Ellipse(128, 178, 50, 50), '#FDE68A', clip=clip)
    for x in (92, 164):
        c.fill(Disc(x, 118, 34), '#FEF3C7', clip=clip)
    eyes(c, clip, 92, 164, 118, r=24, pupil=14, look=(0, 0))
    c.fill(Polygon([(116, 140), (140, 140), (128, 166)]), AMBER, clip=clip)


def avatar_penguin(c, clip):
    black = '#1F2937'
    c.fill(Ellipse(128, 150, 92, 96), black, clip=clip)
    c.fill(Union(Disc(100, 140, 40), Disc(156, 140, 40), Ellipse(128, 190, 62, 50)),
           '#F8FAFC', clip=clip)
    c.fill(Disc(156, 132, 9), DARK, clip=clip)
    c.fill(Disc(102, 132, 9), DARK, clip=clip)
    c.fill(Disc(99, 128, 3), '#FFFFFF', clip=clip)
    c.fill(Disc(153, 128, 3), '#FFFFFF', clip=clip)
    c.fill(Polygon([(112, 152), (144, 152), (128, 172)]), '#F59E0B', clip=clip)
    c.fill(Disc(82, 162, 10), '#FDA4AF', alpha=0.7, clip=clip)
    c.fill(Disc(174, 162, 10), '#FDA4AF', alpha=0.7, clip=clip)


def avatar_panda(c, clip):
    black = '#1F2937'
    for x in (72, 184):
        c.fill(Disc(x, 76, 30), black, clip=clip)
    c.fill(Ellipse(128, 146, 88, 80), '#F8FAFC', clip=clip)
    c.fill(rotated_ellipse(94, 136, 24, 30, 0.6), black, clip=clip)
    c.fill(rotated_ellipse(162, 136, 24, 30, -0.6), black, clip=clip)
    c.fill(Disc(98, 134, 9), '#FFFFFF', clip=clip)
    c.fill(Disc(158, 134, 9), '#FFFFFF', clip=clip)
    c.fill(Disc(99, 135, 5), black, clip=clip)
    c.fill(Disc(157, 135, 5), black, clip=clip)
    c.fill(Ellipse(128, 168, 14, 10), black, clip=clip)
    smile(c, clip, 128, 178, 14, 6)


def avatar_fox(c, clip):
    fur = '#EA580C'
    c.fill(Polygon([(52, 124), (62, 34), (122, 84)]), fur, clip=clip)
    c.fill(Polygon([(204, 124), (194, 34), (134, 84)]), fur, clip=clip)
    c.fill(Polygon([(68, 108), (72, 58), (106, 86)]), '#1F2937', clip=clip)
    c.fill(Polygon([(188, 108), (184, 58), (150, 86)]), '#1F2937', clip=clip)
    c.fill(Polygon([(40, 120), (128, 84), (216, 120), (166, 198), (128, 214), (90, 198)]),
           fur, clip=clip)
    c.fill(Polygon([(56, 132), (128, 170), (200, 132), (160, 196), (128, 212), (96, 196)]),
           '#FFF7ED', clip=clip)
    eyes(c, clip, 98, 158, 128, r=12, pupil=8, look=(0, 1))
    c.fill(Ellipse(128, 204, 12, 8), DARK, clip=clip)


def avatar_chick(c, clip):
    down = '#FDE047'
    c.fill(Disc(128, 148, 90), down, clip=clip)
    c.fill(Polygon([(118, 62), (128, 40), (134, 62)]), down, clip=clip)
    c.fill(Polygon([(132, 64), (150, 46), (146, 70)]), down, clip=clip)
    eyes(c, clip, 100, 156, 134, r=11, pupil=9, look=(0, 1))
    c.fill(Polygon([(108, 160), (148, 160), (128, 186)]), '#F97316', clip=clip)
    c.fill(Polygon([(108, 160), (148, 160), (128, 168)]), '#FB923C', clip=clip)
    c.fill(Disc(76, 168, 12), '#FB7185', alpha=0.55, clip=clip)
    c.fill(Disc(180, 168, 12), '#FB7185', alpha=0.55, clip=clip)


# background colour, character; the order is the order the profile page cycles through.
AVATARS = [
    ('#7C3AED', avatar_cat),
    ('#0EA5E9', avatar_bear),
    ('#F43F5E', avatar_bunny),
    ('#FACC15', avatar_frog),
    ('#0D9488', avatar_robot),
    ('#4338CA', avatar_owl),
    ('#EC4899', avatar_penguin),
    ('#16A34A', avatar_panda),
    ('#1E40AF', avatar_fox),
    ('#7E22CE', avatar_chick),
]


def draw_avatar(background, draw):
    c = Canvas(AV, AV)
    disc = Disc(128, 128, 124)
    c.fill(disc, background)
    draw(c, disc)
    return c


# --------------------------------------------------------------------------- main

def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, 'wb') as f:
        f.write(data)


def main(argv):
    root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                      '..', 'assets')
    only = set(argv[2:])
    for name, draw in LANDMARKS:
        if only and name not in only:
            continue
        c = Canvas(LANDMARK_W, LANDMARK_H, '#FFFFFF')
        draw(c)
        write(os.path.join(root, 'Images', 'landmarks', name + '.png'), c.png(False))
        print('landmark', name)
    for name, draw in TILES:
        if only and name not in only:
            continue
        c = Canvas(TILE, TILE)
        tile_background(c)
        draw(c)
        write(os.path.join(root, 'Images', 'categories', name + '.png'), c.png(True))
        print('category', name)
    for n, (background, draw) in enumerate(AVATARS, start=1):
        if only and 'avatar_%d' % n not in only:
            continue
        write(os.path.join(root, 'avatars', 'avatar_%d.png' % n), draw_avatar(background, draw).png(True))
        print('avatar', n)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
