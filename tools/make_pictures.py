#!/usr/bin/env python3
"""Draws the game's built-in pictures.

    python3 tools/make_pictures.py [ASSETS_DIR]

writes, under ASSETS_DIR (default: the assets/ folder next to tools/):
    Images/flags/<country>.png      the flags of the picture category
    Images/landmarks/<name>.png     the landmarks of the World Capitals bank
    Images/categories/<name>.png    the category tiles of the random-category game
    avatars/avatar_<n>.png          the profile avatars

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


# -------------------------------------------------------------------------- flags
#
# Each flag is drawn on a W x H canvas from its official construction. Colours are the
# commonly published values of each flag's official description.

FLAG_WIDTH = 600


def stripes(c, colours, weights, start, end, strip):
    """Fills `strip(from, to)` with each colour in turn, from `start` to `end`, each stripe as
    wide as its share of `weights` (equal shares without them)."""
    weights = weights or [1] * len(colours)
    total = float(sum(weights))
    at = start
    for colour, weight in zip(colours, weights):
        size = (end - start) * weight / total
        c.fill(strip(at, at + size), colour)
        at += size


def hstripes(c, colours, weights=None):
    stripes(c, colours, weights, 0.0, c.h, lambda top, bottom: Rect(0, top, c.w, bottom))


def vstripes(c, colours):
    stripes(c, colours, None, 0.0, c.w, lambda left, right: Rect(left, 0, right, c.h))


def nordic(c, field, cross, columns, rows, border=None, inner_units=None):
    """A Nordic cross. `columns` and `rows` are the unit widths from the hoist and the top:
    [field, cross, field] or, with a bordered cross, [field, border, cross, border, field]."""
    c.fill(Rect(0, 0, c.w, c.h), field)
    ux = c.w / float(sum(columns))
    uy = c.h / float(sum(rows))
    if border is None:
        left, width = columns[0] * ux, columns[1] * ux
        top, height = rows[0] * uy, rows[1] * uy
        c.fill(Rect(left, 0, left + width, c.h), cross)
        c.fill(Rect(0, top, c.w, top + height), cross)
        return
    # Bordered: first the wider white cross, then the coloured one inside it.
    left, top = columns[0] * ux, rows[0] * uy
    wide_w, wide_h = sum(columns[1:4]) * ux, sum(rows[1:4]) * uy
    c.fill(Rect(left, 0, left + wide_w, c.h), border)
    c.fill(Rect(0, top, c.w, top + wide_h), border)
    left2, top2 = left + columns[1] * ux, top + rows[1] * uy
    c.fill(Rect(left2, 0, left2 + columns[2] * ux, c.h), cross)
    c.fill(Rect(0, top2, c.w, top2 + rows[2] * uy), cross)


def flag_france(c):
    vstripes(c, ['#002395', '#FFFFFF', '#ED2939'])


def flag_italy(c):
    vstripes(c, ['#009246', '#FFFFFF', '#CE2B37'])


def flag_ireland(c):
    vstripes(c, ['#169B62', '#FFFFFF', '#FF883E'])


def flag_ivory_coast(c):
    vstripes(c, ['#F77F00', '#FFFFFF', '#009E60'])


def flag_belgium(c):
    vstripes(c, ['#000000', '#FDDA24', '#EF3340'])


def flag_romania(c):
    vstripes(c, ['#002B7F', '#FCD116', '#CE1126'])


def flag_mali(c):
    vstripes(c, ['#14B53A', '#FCD116', '#CE1126'])


def flag_guinea(c):
    vstripes(c, ['#CE1126', '#FCD116', '#009460'])


def flag_nigeria(c):
    vstripes(c, ['#008751', '#FFFFFF', '#008751'])


def flag_peru(c):
    vstripes(c, ['#D91023', '#FFFFFF', '#D91023'])


def flag_germany(c):
    hstripes(c, ['#000000', '#DD0000', '#FFCE00'])


def flag_netherlands(c):
    hstripes(c, ['#AE1C28', '#FFFFFF', '#21468B'])


def flag_austria(c):
    hstripes(c, ['#C8102E', '#FFFFFF', '#C8102E'])


def flag_poland(c):
    hstripes(c, ['#FFFFFF', '#DC143C'])


def flag_indonesia(c):
    hstripes(c, ['#FF0000', '#FFFFFF'])


def flag_ukraine(c):
    hstripes(c, ['#0057B7', '#FFD700'])


def flag_russia(c):
    hstripes(c, ['#FFFFFF', '#0039A6', '#D52B1E'])


def flag_estonia(c):
    hstripes(c, ['#0072CE', '#000000', '#FFFFFF'])


def flag_lithuania(c):
    hstripes(c, ['#FDB913', '#006A44', '#C1272D'])


def flag_latvia(c):
    hstripes(c, ['#9E3039', '#FFFFFF', '#9E3039'], [2, 1, 2])


def flag_hungary(c):
    hstripes(c, ['#CE2939', '#FFFFFF', '#477050'])


def flag_bulgaria(c):
    hstripes(c, ['#FFFFFF', '#00966E', '#D62612'])


def flag_colombia(c):
    hstripes(c, ['#FCD116', '#003893', '#CE1126'], [2, 1, 1])


def flag_yemen(c):
    hstripes(c, ['#CE1126', '#FFFFFF', '#000000'])


def flag_sierra_leone(c):
    hstripes(c, ['#1EB53A', '#FFFFFF', '#0072C6'])


def flag_gabon(c):
    hstripes(c, ['#009E60', '#FCD116', '#3A75C4'])


def flag_armenia(c):
    hstripes(c, ['#D90012', '#0033A0', '#F2A800'])


def flag_mauritius(c):
    hstripes(c, ['#EA2839', '#1A206D', '#FFD500', '#00A551'])


def flag_thailand(c):
    hstripes(c, ['#A51931', '#F4F5F8', '#2D2A4A', '#F4F5F8', '#A51931'], [1, 1, 2, 1, 1])


def flag_gambia(c):
    hstripes(c, ['#CE1126', '#FFFFFF', '#0C1C8C', '#FFFFFF', '#3A7728'], [6, 1, 4, 1, 6])


def flag_botswana(c):
    hstripes(c, ['#75AADB', '#FFFFFF', '#000000', '#FFFFFF', '#75AADB'], [9, 1, 4, 1, 9])


def flag_sweden(c):
    nordic(c, '#006AA7', '#FECC00', [5, 2, 9], [4, 2, 4])


def flag_denmark(c):
    nordic(c, '#C8102E', '#FFFFFF', [12, 4, 21], [12, 4, 12])


def flag_finland(c):
    nordic(c, '#FFFFFF', '#002F6C', [5, 3, 10], [4, 3, 4])


def flag_norway(c):
    nordic(c, '#BA0C2F', '#00205B', [6, 1, 2, 1, 12], [6, 1, 2, 1, 6], border='#FFFFFF')


def flag_iceland(c):
    nordic(c, '#02529C', '#DC1E35', [7, 1, 2, 1, 14], [7, 1, 2, 1, 7], border='#FFFFFF')


def flag_japan(c):
    c.fill(Rect(0, 0, c.w, c.h), '#FFFFFF')
    c.fill(Disc(c.w / 2, c.h / 2, c.h * 3 / 10), '#BC002D')


def flag_bangladesh(c):
    # Length 10, height 6: a disc of radius 2 centred 4.5 from the hoist.
    c.fill(Rect(0, 0, c.w, c.h), '#006A4E')
    c.fill(Disc(c.w * 0.45, c.h / 2, c.w / 5), '#F42A41')


def flag_palau(c):
    # The full moon sits a little towards the hoist.
    c.fill(Rect(0, 0, c.w, c.h), '#0099FF')
    c.fill(Disc(c.w * 7 / 16, c.h / 2, c.h * 3 / 10), '#FFDE00')


def flag_laos(c):
    hstripes(c, ['#CE1126', '#002868', '#CE1126'], [1, 2, 1])
    c.fill(Disc(c.w / 2, c.h / 2, c.h * 0.2), '#FFFFFF')


def flag_switzerland(c):
    # 32 units square: arms 6 wide and 7 long around a 6-unit centre, 6 units of margin.
    u = c.w / 32.0
    c.fill(Rect(0, 0, c.w, c.h), '#DA291C')
    c.fill(Rect(13 * u, 6 * u, 19 * u, 26 * u), '#FFFFFF')
    c.fill(Rect(6 * u, 13 * u, 26 * u, 19 * u), '#FFFFFF')


def flag_czech_republic(c):
    hstripes(c, ['#FFFFFF', '#D7141A'])
    c.fill(Polygon([(0, 0), (c.w / 2, c.h / 2), (0, c.h)]), '#11457E')


def flag_greece(c):
    blue = '#0D5EAF'
    hstripes(c, [blue, '#FFFFFF'] * 4 + [blue])
    s = c.h / 9.0
    c.fill(Rect(0, 0, 5 * s, 5 * s), blue)
    c.fill(Rect(2 * s, 0, 3 * s, 5 * s), '#FFFFFF')
    c.fill(Rect(0, 2 * s, 5 * s, 3 * s), '#FFFFFF')


def flag_bahamas(c):
    hstripes(c, ['#00778B', '#FFC72C', '#00778B'])
    c.fill(Polygon([(0, 0), (c.h * math.sqrt(3) / 2, c.h / 2), (0, c.h)]), '#000000')


def flag_jamaica(c):
    w, h = c.w, c.h
    c.fill(Rect(0, 0, w, h), '#009B3A')
    c.fill(Polygon([(0, 0), (w / 2, h / 2), (0, h)]), '#000000')
    c.fill(Polygon([(w, 0), (w / 2, h / 2), (w, h)]), '#000000')
    # The saltire: bands along both diagonals, a tenth of the length wide.
    band = w / 10.0
    c.fill(Segment(0, h, w, 0, band, False), '#FED100')
    c.fill(Segment(0, 0, w, h, band, False), '#FED100')


def flag_benin(c):
    c.fill(Rect(0, 0, c.w, c.h / 2), '#FCD116')
    c.fill(Rect(0, c.h / 2, c.w, c.h), '#E8112D')
    c.fill(Rect(0, 0, c.w * 0.4, c.h), '#008751')


def flag_united_arab_emirates(c):
    hstripes(c, ['#00732F', '#FFFFFF', '#000000'])
    c.fill(Rect(0, 0, c.w / 4, c.h), '#FF0000')


def flag_kuwait(c):
    hstripes(c, ['#007A3D', '#FFFFFF', '#CE1126'])
    c.fill(Polygon([(0, 0), (c.w / 4, c.h / 3), (c.w / 4, c.h * 2 / 3), (0, c.h)]), '#000000')


def flag_vietnam(c):
    c.fill(Rect(0, 0, c.w, c.h), '#DA251D')
    c.fill(Star(c.w / 2, c.h / 2 + c.h * 0.03, c.w / 5), '#FFFF00')


def flag_somalia(c):
    c.fill(Rect(0, 0, c.w, c.h), '#4189DD')
    c.fill(Star(c.w / 2, c.h / 2 + c.h * 0.025, c.h * 0.26), '#FFFFFF')


def flag_burkina_faso(c):
    hstripes(c, ['#EF2B2D', '#009E49'])
    c.fill(Star(c.w / 2, c.h / 2 + c.h * 0.02, c.h * 0.2), '#FCD116')


def flag_ghana(c):
    hstripes(c, ['#CE1126', '#FCD116', '#006B3F'])
    # The black star fills the height of the gold stripe.
    r = (c.h / 3) / (1 + math.cos(math.pi / 5))
    c.fill(Star(c.w / 2, c.h / 3 + r, r), '#000000')


def flag_myanmar(c):
    hstripes(c, ['#FECB00', '#34B233', '#EA2839'])
    r = c.h * 0.4
    c.fill(Star(c.w / 2, c.h / 2 + r * (1 - math.cos(math.pi / 5)) / 2, r), '#FFFFFF')


def flag_senegal(c):
    vstripes(c, ['#00853F', '#FDEF42', '#E31B23'])
    c.fill(Star(c.w / 2, c.h / 2 + c.h * 0.015, c.h * 0.16), '#00853F')


def flag_cameroon(c):
    vstripes(c, ['#007A5E', '#CE1126', '#FCD116'])
    c.fill(Star(c.w / 2, c.h / 2 + c.h * 0.015, c.h * 0.16), '#FCD116')


def flag_chile(c):
    h = c.h
    c.fill(Rect(0, 0, c.w, h / 2), '#FFFFFF')
    c.fill(Rect(0, h / 2, c.w, h), '#D52B1E')
    c.fill(Rect(0, 0, h / 2, h / 2), '#0039A6')
    c.fill(Star(h / 4, h / 4 + h * 0.01, h / 8), '#FFFFFF')


def flag_panama(c):
    w, h = c.w, c.h
    blue, red = '#005293', '#D21034'
    c.fill(Rect(0, 0, w, h), '#FFFFFF')
    c.fill(Rect(w / 2, 0, w, h / 2), red)
    c.fill(Rect(0, h / 2, w / 2, h), blue)
    c.fill(Star(w / 4, h / 4 + h * 0.01, h / 8), blue)
    c.fill(Star(w * 3 / 4, h * 3 / 4 + h * 0.01, h / 8), red)


def flag_cuba(c):
    h = c.h
    hstripes(c, ['#002A8F', '#FFFFFF'] * 2 + ['#002A8F'])
    tip = h * math.sqrt(3) / 2
    c.fill(Polygon([(0, 0), (tip, h / 2), (0, h)]), '#CB1515')
    r = h / 8
    c.fill(Star(tip / 3, h / 2 + r * (1 - math.cos(math.pi / 5)) / 2, r), '#FFFFFF')


# ---- more flags: helpers for bands, crescents and the Union Flag

def band(x0, y0, x1, y1, width, extend=0.0):
    """A straight band of the given width along the line from (x0, y0) to (x1, y1),
    lengthened by `extend` at both ends so that it runs off the flag's corners."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    x0, y0, x1, y1 = x0 - ux * extend, y0 - uy * extend, x1 + ux * extend, y1 + uy * extend
    nx, ny = -uy * width / 2, ux * width / 2
    return Polygon([(x0 + nx, y0 + ny), (x1 + nx, y1 + ny), (x1 - nx, y1 - ny), (x0 - nx, y0 - ny)])


def crescent(cx, cy, r, ix, iy, ir):
    """The outer disc less the inner one."""
    return Difference(Disc(cx, cy, r), Disc(ix, iy, ir))


def union_flag(c, x0, y0, w, h):
    """The Union Flag in the box (x0, y0, w, h) of proportion 1 : 2: a field of 30 units'
    height, white saltire 6 wide, red saltire 2 wide set counterchanged, white cross 10,
    red cross 6."""
    box = Rect(x0, y0, x0 + w, y0 + h)
    u = h / 30.0
    c.fill(box, '#012169')
    cx, cy = x0 + w / 2, y0 + h / 2
    corners = [(x0, y0), (x0 + w, y0), (x0 + w, y0 + h), (x0, y0 + h)]
    for (ax, ay), (bx, by) in ((corners[0], corners[2]), (corners[1], corners[3])):
        c.fill(band(ax, ay, bx, by, 6 * u, 4 * u), '#FFFFFF', clip=box)
    # Each red arm lies beside the centre line of its white arm, on the side a turn
    # against the clock from it: below it towards the hoist in the upper hoist corner.
    for (kx, ky), side in ((corners[0], 1), (corners[1], 1), (corners[2], 1), (corners[3], 1)):
        dx, dy = kx - cx, ky - cy
        length = math.hypot(dx, dy)
        ux, uy = dx / length, dy / length
        nx, ny = uy * side, -ux * side  # the normal a quarter turn against the clock
        far = length + 4 * u
        pts = [(cx, cy), (cx + ux * far, cy + uy * far),
               (cx + ux * far + nx * 2 * u, cy + uy * far + ny * 2 * u), (cx + nx * 2 * u, cy + ny * 2 * u)]
        c.fill(Polygon(pts), '#C8102E', clip=box)
    c.fill(Rect(cx - 5 * u, y0, cx + 5 * u, y0 + h), '#FFFFFF')
    c.fill(Rect(x0, cy - 5 * u, x0 + w, cy + 5 * u), '#FFFFFF')
    c.fill(Rect(cx - 3 * u, y0, cx + 3 * u, y0 + h), '#C8102E')
    c.fill(Rect(x0, cy - 3 * u, x0 + w, cy + 3 * u), '#C8102E')


def sun_rays(c, cx, cy, r_in, r_out, count, colour, width_share=0.5, turn=0.0):
    """`count` pointed rays around (cx, cy), each a triangle from r_in out to r_out."""
    step = 2 * math.pi / count
    for k in range(count):
        a = turn + k * step
        half = step * width_share / 2
        c.fill(Polygon([(cx + r_in * math.cos(a - half), cy + r_in * math.sin(a - half)),
                        (cx + r_out * math.cos(a), cy + r_out * math.sin(a)),
                        (cx + r_in * math.cos(a + half), cy + r_in * math.sin(a + half))]), colour)


def flag_united_kingdom(c):
    union_flag(c, 0, 0, c.w, c.h)


def flag_luxembourg(c):
    hstripes(c, ['#EA141D', '#FFFFFF', '#51ADDA'])


def flag_bolivia(c):
    hstripes(c, ['#D52B1E', '#F9E300', '#007934'])


def flag_chad(c):
    vstripes(c, ['#002664', '#FECB00', '#C60C30'])


def flag_monaco(c):
    hstripes(c, ['#CE1126', '#FFFFFF'])


def flag_madagascar(c):
    c.fill(Rect(0, 0, c.w, c.h / 2), '#FC3D32')
    c.fill(Rect(0, c.h / 2, c.w, c.h), '#007E3A')
    c.fill(Rect(0, 0, c.w / 3, c.h), '#FFFFFF')


def flag_sudan(c):
    hstripes(c, ['#D21034', '#FFFFFF', '#000000'])
    c.fill(Polygon([(0, 0), (c.w / 3, c.h / 2), (0, c.h)]), '#007229')


def flag_jordan(c):
    hstripes(c, ['#000000', '#FFFFFF', '#007A3D'])
    c.fill(Polygon([(0, 0), (c.w / 2, c.h / 2), (0, c.h)]), '#CE1126')
    c.fill(Star(c.h * 0.3, c.h / 2, c.h * 0.1, points=7, inner=0.45), '#FFFFFF')


def serrated(c, field, colour, points, valley, tip):
    c.fill(Rect(0, 0, c.w, c.h), field)
    pts = [(0, 0)]
    step = c.h / points
    for k in range(points):
        pts += [(valley, k * step), (tip, (k + 0.5) * step)]
    pts += [(valley, c.h), (0, c.h)]
    c.fill(Polygon(pts), colour)


def flag_qatar(c):
    serrated(c, '#8A1538', '#FFFFFF', 9, c.w * 0.30, c.w * 0.39)


def flag_bahrain(c):
    serrated(c, '#CE1126', '#FFFFFF', 5, c.w * 0.22, c.w * 0.36)


def flag_israel(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#FFFFFF')
    blue = '#0038B8'
    c.fill(Rect(0, h * 15 / 160, w, h * 40 / 160), blue)
    c.fill(Rect(0, h * 120 / 160, w, h * 145 / 160), blue)
    R, t = h * 0.2, h * 5.5 / 160
    for turn in (0.0, math.pi):
        outer = [(w / 2 + R * math.sin(turn + k * 2 * math.pi / 3), h / 2 - R * math.cos(turn + k * 2 * math.pi / 3)) for k in range(3)]
        r2 = R - 2 * t
        inner = [(w / 2 + r2 * math.sin(turn + k * 2 * math.pi / 3), h / 2 - r2 * math.cos(turn + k * 2 * math.pi / 3)) for k in range(3)]
        c.fill(Difference(Polygon(outer), Polygon(inner)), blue)


def flag_turkey(c):
    # Height G: the crescent's outer circle of diameter G/2 centred G/2 from the hoist,
    # the inner one of diameter 0.4 G set G/16 further out, the star G/3 beyond that.
    g = c.h
    c.fill(Rect(0, 0, c.w, g), '#E30A17')
    c.fill(crescent(0.5 * g, g / 2, 0.25 * g, 0.5625 * g, g / 2, 0.2 * g), '#FFFFFF')
    c.fill(Star(0.5625 * g + g / 3, g / 2, 0.125 * g, -math.pi / 2), '#FFFFFF')


def flag_tunisia(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#E70013')
    c.fill(Disc(w / 2, h / 2, h / 4), '#FFFFFF')
    c.fill(crescent(w / 2, h / 2, h * 0.15, w / 2 + h * 0.04, h / 2, h * 0.12), '#E70013')
    c.fill(Star(w / 2 + h * 0.045, h / 2, h * 0.09, -math.pi / 2), '#E70013')


def flag_algeria(c):
    h, w = c.h, c.w
    vstripes(c, ['#006633', '#FFFFFF'])
    c.fill(crescent(w / 2, h / 2, h / 4, w / 2 + h / 16, h / 2, h / 5), '#D21034')
    c.fill(Star(w / 2 + h * 0.09, h / 2, h / 8, -math.pi / 2), '#D21034')


def flag_libya(c):
    h, w = c.h, c.w
    hstripes(c, ['#E70013', '#000000', '#239E46'], [1, 2, 1])
    c.fill(crescent(w / 2 - h * 0.03, h / 2, h * 0.12, w / 2 + h * 0.005, h / 2, h * 0.097), '#FFFFFF')
    c.fill(Star(w / 2 + h * 0.085, h / 2, h * 0.06, -math.pi / 2), '#FFFFFF')


def flag_azerbaijan(c):
    h, w = c.h, c.w
    hstripes(c, ['#00B5E2', '#EF3340', '#509E2F'])
    cx = w / 2 - h * 0.03
    c.fill(crescent(cx, h / 2, h * 0.15, cx + h * 0.04, h / 2, h * 0.125), '#FFFFFF')
    c.fill(Star(cx + h * 0.1, h / 2, h * 0.065, points=8, inner=0.5), '#FFFFFF')


def flag_pakistan(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#01411C')
    c.fill(Rect(0, 0, w / 4, h), '#FFFFFF')
    cx, cy = w * 5 / 8, h / 2
    dx, dy = math.cos(-math.pi / 4), math.sin(-math.pi / 4)
    c.fill(crescent(cx, cy, h * 0.3, cx + dx * h * 0.1, cy + dy * h * 0.1, h * 0.27), '#FFFFFF')
    c.fill(Star(cx + dx * h * 0.24, cy + dy * h * 0.24, h * 0.1, math.pi / 4), '#FFFFFF')


def flag_maldives(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#D21034')
    c.fill(Rect(h / 4, h / 4, w - h / 4, h * 3 / 4), '#007E3A')
    c.fill(crescent(w / 2, h / 2, h * 0.2, w / 2 + h * 0.07, h / 2, h * 0.17), '#FFFFFF')


def flag_singapore(c):
    h, w = c.h, c.w
    hstripes(c, ['#EF3340', '#FFFFFF'])
    c.fill(crescent(h * 0.25, h * 0.25, h * 0.16, h * 0.31, h * 0.25, h * 0.15), '#FFFFFF')
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        c.fill(Star(h * 0.37 + h * 0.085 * math.cos(a), h * 0.255 + h * 0.085 * math.sin(a), h * 0.035), '#FFFFFF')


def flag_malaysia(c):
    h, w = c.h, c.w
    hstripes(c, ['#CC0001', '#FFFFFF'] * 7)
    ch = h * 8 / 14
    c.fill(Rect(0, 0, w / 2, ch), '#010066')
    c.fill(crescent(h * 0.3, ch / 2, h * 0.2, h * 0.36, ch / 2, h * 0.17), '#FFCC00')
    c.fill(Star(h * 0.63, ch / 2, h * 0.17, points=14, inner=0.45), '#FFCC00')


def flag_india(c):
    h, w = c.h, c.w
    hstripes(c, ['#FF9933', '#FFFFFF', '#138808'])
    navy = '#000080'
    r = h / 8
    c.fill(Ring(w / 2, h / 2, r, r * 0.87), navy)
    c.fill(Disc(w / 2, h / 2, r * 0.18), navy)
    for k in range(24):
        a = k * 2 * math.pi / 24
        c.fill(Segment(w / 2, h / 2, w / 2 + r * 0.9 * math.cos(a), h / 2 + r * 0.9 * math.sin(a), r * 0.05, False), navy)


def flag_niger(c):
    hstripes(c, ['#E05206', '#FFFFFF', '#0DB02B'])
    c.fill(Disc(c.w / 2, c.h / 2, c.h * 0.13), '#E05206')


def flag_north_korea(c):
    h, w = c.h, c.w
    hstripes(c, ['#024FA2', '#FFFFFF', '#ED1C27', '#FFFFFF', '#024FA2'], [6, 1, 22, 1, 6])
    c.fill(Disc(w / 3, h / 2, h * 0.21), '#FFFFFF')
    c.fill(Star(w / 3, h / 2 + h * 0.015, h * 0.2), '#ED1C27')


def flag_china(c):
    u = c.h / 20.0
    c.fill(Rect(0, 0, c.w, c.h), '#EE1C25')
    yellow = '#FFFF00'
    c.fill(Star(5 * u, 5 * u, 3 * u), yellow)
    for x, y in ((10, 2), (12, 4), (12, 7), (10, 9)):
        c.fill(StarFacing(x * u, y * u, u, 5 * u, 5 * u), yellow)


def flag_philippines(c):
    h, w = c.h, c.w
    hstripes(c, ['#0038A8', '#CE1126'])
    tip = h * math.sqrt(3) / 2
    c.fill(Polygon([(0, 0), (tip, h / 2), (0, h)]), '#FFFFFF')
    gold = '#FCD116'
    sx = tip / 3
    sun_rays(c, sx, h / 2, h * 0.07, h * 0.15, 8, gold, 0.45, math.pi / 8)
    c.fill(Disc(sx, h / 2, h * 0.075), gold)
    for x, y in ((h * 0.08, h * 0.1), (h * 0.08, h * 0.9), (tip - h * 0.11, h / 2)):
        c.fill(StarFacing(x, y, h * 0.045, sx, h / 2), gold)


def flag_morocco(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#C1272D')
    pts = star_points(w / 2, h / 2 + h * 0.02, h * 0.2)[::2]
    for k in range(5):
        (x0, y0), (x1, y1) = pts[k], pts[(k + 2) % 5]
        c.fill(band(x0, y0, x1, y1, h * 0.035, h * 0.012), '#006233')


def flag_south_sudan(c):
    h, w = c.h, c.w
    hstripes(c, ['#000000', '#FFFFFF', '#DA121A', '#FFFFFF', '#078930'], [6, 1, 6, 1, 6])
    tip = h * 0.72
    c.fill(Polygon([(0, 0), (tip, h / 2), (0, h)]), '#0F47AF')
    c.fill(StarFacing(tip * 0.35, h / 2, h * 0.13, tip, h / 2), '#FCDD09')


def flag_djibouti(c):
    h, w = c.h, c.w
    hstripes(c, ['#6AB2E7', '#12AD2B'])
    tip = h * math.sqrt(3) / 2
    c.fill(Polygon([(0, 0), (tip, h / 2), (0, h)]), '#FFFFFF')
    c.fill(Star(tip / 3, h / 2, h * 0.11), '#D7141A')


def flag_burundi(c):
    h, w = c.h, c.w
    c.fill(Polygon([(0, 0), (w, 0), (w / 2, h / 2)]), '#CE1126')
    c.fill(Polygon([(0, h), (w, h), (w / 2, h / 2)]), '#CE1126')
    c.fill(Polygon([(0, 0), (0, h), (w / 2, h / 2)]), '#1EB53A')
    c.fill(Polygon([(w, 0), (w, h), (w / 2, h / 2)]), '#1EB53A')
    for x0, y0, x1, y1 in ((0, 0, w, h), (w, 0, 0, h)):
        c.fill(band(x0, y0, x1, y1, h * 0.15, h * 0.2), '#FFFFFF')
    c.fill(Disc(w / 2, h / 2, h * 0.3), '#FFFFFF')
    for k in range(3):
        a = -math.pi / 2 + k * 2 * math.pi / 3
        x, y = w / 2 + h * 0.14 * math.cos(a), h / 2 + h * 0.14 * math.sin(a)
        c.fill(Star(x, y, h * 0.085, points=6, inner=0.55), '#1EB53A')
        c.fill(Star(x, y, h * 0.068, points=6, inner=0.55), '#CE1126')


def diagonal_tricolour(c, upper, lower, stripes):
    """Upper hoist and lower fly triangles split by bands along the rising diagonal;
    `stripes` lists (colour, width as a share of the height), widest first."""
    h, w = c.h, c.w
    c.fill(Polygon([(0, 0), (w, 0), (0, h)]), upper)
    c.fill(Polygon([(w, 0), (w, h), (0, h)]), lower)
    for colour, share in stripes:
        c.fill(band(0, h, w, 0, h * share, h), colour)


def flag_tanzania(c):
    diagonal_tricolour(c, '#1EB53A', '#00A3DD', [('#FCD116', 0.36), ('#000000', 0.25)])


def flag_namibia(c):
    h, w = c.h, c.w
    diagonal_tricolour(c, '#003580', '#009A44', [('#FFFFFF', 0.36), ('#D21034', 0.26)])
    sx, sy = w * 0.18, h * 0.27
    sun_rays(c, sx, sy, h * 0.07, h * 0.16, 12, '#FFCE00', 0.55)
    c.fill(Disc(sx, sy, h * 0.085), '#003580')
    c.fill(Disc(sx, sy, h * 0.072), '#FFCE00')


def flag_republic_of_the_congo(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#FBDE4A')
    c.fill(Polygon([(0, 0), (w * 2 / 3, 0), (0, h)]), '#009543')
    c.fill(Polygon([(w, 0), (w, h), (w / 3, h)]), '#DC241F')


def flag_dr_congo(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#007FFF')
    c.fill(band(0, h, w, 0, h * 0.3, h), '#F7D618')
    c.fill(band(0, h, w, 0, h * 0.22, h), '#CE1021')
    c.fill(Star(w * 0.16, h * 0.24, h * 0.15), '#F7D618')


def flag_trinidad_and_tobago(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#DA1A35')
    c.fill(band(0, 0, w, h, h * 0.36, h), '#FFFFFF')
    c.fill(band(0, 0, w, h, h * 0.26, h), '#000000')


def flag_central_african_republic(c):
    h, w = c.h, c.w
    hstripes(c, ['#003082', '#FFFFFF', '#289728', '#FFCE00'])
    c.fill(Rect(w / 2 - h / 8, 0, w / 2 + h / 8, h), '#D21034')
    c.fill(Star(w / 4 - h * 0.12, h / 8, h * 0.09), '#FFCE00')


def flag_guinea_bissau(c):
    h, w = c.h, c.w
    hstripes(c, ['#FCD116', '#009E49'])
    c.fill(Rect(0, 0, w / 3, h), '#CE1126')
    c.fill(Star(w / 6, h / 2 + h * 0.015, h * 0.17), '#000000')


def flag_liberia(c):
    h = c.h
    hstripes(c, ['#BF0A30', '#FFFFFF'] * 5 + ['#BF0A30'])
    side = h * 5 / 11
    c.fill(Rect(0, 0, side, side), '#002868')
    c.fill(Star(side / 2, side / 2 + side * 0.03, side * 0.33), '#FFFFFF')


def flag_togo(c):
    h = c.h
    hstripes(c, ['#006A4E', '#FFCE00'] * 2 + ['#006A4E'])
    side = h * 3 / 5
    c.fill(Rect(0, 0, side, side), '#D21034')
    c.fill(Star(side / 2, side / 2 + side * 0.03, side * 0.33), '#FFFFFF')


def flag_mauritania(c):
    h, w = c.h, c.w
    hstripes(c, ['#D01C1F', '#00A95C', '#D01C1F'], [15, 70, 15])
    gold = '#FFD700'
    c.fill(crescent(w / 2, h * 0.46, h * 0.25, w / 2, h * 0.36, h * 0.25), gold)
    c.fill(Star(w / 2, h * 0.37, h * 0.09), gold)


def flag_sao_tome_and_principe(c):
    h, w = c.h, c.w
    hstripes(c, ['#12AD2B', '#FFCE00', '#12AD2B'], [2, 3, 2])
    c.fill(Polygon([(0, 0), (w * 0.25, h / 2), (0, h)]), '#D21034')
    for x in (w * 0.5, w * 0.75):
        c.fill(Star(x, h / 2 + h * 0.01, h * 0.12), '#000000')


def flag_cape_verde(c):
    h, w = c.h, c.w
    hstripes(c, ['#003893', '#FFFFFF', '#CF2027', '#FFFFFF', '#003893'], [6, 1, 1, 1, 3])
    cx, cy, r = w * 3 / 8, h * 7.5 / 12, h * 0.25
    for k in range(10):
        a = -math.pi / 2 + k * 2 * math.pi / 10
        c.fill(Star(cx + r * math.cos(a), cy + r * math.sin(a), h * 0.05), '#F7D116')


def flag_malawi(c):
    h, w = c.h, c.w
    hstripes(c, ['#000000', '#CE1126', '#339E35'])
    red = '#CE1126'
    cx, cy = w / 2, h / 3
    step = math.pi / 30
    for k in range(31):
        a = math.pi + k * step
        c.fill(Polygon([(cx + h * 0.14 * math.cos(a - step * 0.45), cy + h * 0.14 * math.sin(a - step * 0.45)),
                        (cx + h * 0.3 * math.cos(a), cy + h * 0.3 * math.sin(a)),
                        (cx + h * 0.14 * math.cos(a + step * 0.45), cy + h * 0.14 * math.sin(a + step * 0.45))]), red)
    c.fill(Intersect(Disc(cx, cy, h * 0.16), Rect(0, 0, w, cy)), red)


def flag_south_africa(c):
    # The green Y of a fifth of the height, white edges on the red and blue sides and a
    # yellow edge round the black triangle, each a fifteenth.
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h / 2), '#E03C31')
    c.fill(Rect(0, h / 2, w, h), '#001489')
    p = w / 3
    for width, colour in ((h / 3, '#FFFFFF'), (h / 5, '#007A4D')):
        c.fill(band(0, 0, p, h / 2, width, h), colour, clip=Rect(0, 0, w, h / 2))
        c.fill(band(0, h, p, h / 2, width, h), colour, clip=Rect(0, h / 2, w, h))
        c.fill(Rect(p - width, h / 2 - width / 2, w, h / 2 + width / 2), colour,
               clip=Difference(Rect(0, 0, w, h), Polygon([(0, 0), (p, h / 2), (0, h)])))
    theta = math.atan2(h / 2, p)
    for t, colour in ((h / 10, '#FFB612'), (h / 10 + h / 15, '#000000')):
        c.fill(Polygon([(0, t / math.cos(theta)), (p - t / math.sin(theta), h / 2), (0, h - t / math.cos(theta))]), colour)


def flag_seychelles(c):
    h, w = c.h, c.w
    o = (0, h)
    c.fill(Polygon([o, (0, 0), (w / 3, 0)]), '#003F87')
    c.fill(Polygon([o, (w / 3, 0), (w * 2 / 3, 0)]), '#FCD856')
    c.fill(Polygon([o, (w * 2 / 3, 0), (w, 0), (w, h / 3)]), '#D62828')
    c.fill(Polygon([o, (w, h / 3), (w, h * 2 / 3)]), '#FFFFFF')
    c.fill(Polygon([o, (w, h * 2 / 3), (w, h)]), '#007A3D')


def flag_bosnia_and_herzegovina(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#002395')
    a = (w - h) / 2 + h * 0.05
    c.fill(Polygon([(a, 0), (a + h, 0), (a + h, h)]), '#FECB00')
    for k in range(9):
        y = k * h / 8
        c.fill(Star(a - h * 0.17 + y, y, h * 0.055), '#FFFFFF')


def flag_north_macedonia(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#D20000')
    cx, cy = w / 2, h / 2
    gold = '#FFE600'
    for tx, ty in ((0, 0), (w / 2, 0), (w, 0), (w, h / 2), (w, h), (w / 2, h), (0, h), (0, h / 2)):
        a = math.atan2(ty - cy, tx - cx)
        half = h * 0.11 if tx in (0, w) and ty in (0, h) else h * 0.13
        nx, ny = -math.sin(a), math.cos(a)
        far = math.hypot(tx - cx, ty - cy) + h * 0.2
        ex, ey = cx + far * math.cos(a), cy + far * math.sin(a)
        c.fill(Polygon([(cx, cy), (ex + nx * half * far / (h * 0.6), ey + ny * half * far / (h * 0.6)),
                        (ex - nx * half * far / (h * 0.6), ey - ny * half * far / (h * 0.6))]), gold)
    c.fill(Disc(cx, cy, h * 0.2), '#D20000')
    c.fill(Disc(cx, cy, h * 0.165), gold)


def flared_cross(cx, cy, arm, inner, outer):
    """A cross whose arms widen from `inner` at the middle to `outer` at their ends."""
    pts = []
    for k in range(4):
        a = k * math.pi / 2
        ux, uy = math.cos(a), math.sin(a)
        nx, ny = -uy, ux
        pts += [(cx + ux * inner / 2 - nx * inner / 2, cy + uy * inner / 2 - ny * inner / 2),
                (cx + ux * arm - nx * outer / 2, cy + uy * arm - ny * outer / 2),
                (cx + ux * arm + nx * outer / 2, cy + uy * arm + ny * outer / 2)]
    return Polygon(pts)


def flag_georgia(c):
    h, w = c.h, c.w
    red = '#FF0000'
    c.fill(Rect(0, 0, w, h), '#FFFFFF')
    c.fill(Rect(w / 2 - h * 0.1, 0, w / 2 + h * 0.1, h), red)
    c.fill(Rect(0, h * 0.4, w, h * 0.6), red)
    for x in (w / 4 - h * 0.05, w * 3 / 4 + h * 0.05):
        for y in (h * 0.2, h * 0.8):
            c.fill(flared_cross(x, y, h * 0.11, h * 0.05, h * 0.1), red)


def flag_united_states(c):
    # Hoist 1: thirteen stripes, the canton 0.7692 deep and 0.76 long, the fifty stars in
    # nine rows set 0.054 apart down and 0.063 across.
    h = c.h
    hstripes(c, ['#B22234', '#FFFFFF'] * 6 + ['#B22234'])
    c.fill(Rect(0, 0, h * 0.76, h * 7 / 13), '#3C3B6E')
    for row in range(9):
        cols = range(1, 12, 2) if row % 2 == 0 else range(2, 11, 2)
        for col in cols:
            c.fill(Star(col * h * 0.063, (row + 1) * h * 0.054 + h * 0.002, h * 0.0308), '#FFFFFF')


def flag_canada(c):
    h, w = c.h, c.w
    red = '#D80621'
    c.fill(Rect(0, 0, w, h), '#FFFFFF')
    c.fill(Rect(0, 0, w / 4, h), red)
    c.fill(Rect(w * 3 / 4, 0, w, h), red)
    # The maple leaf, on a grid of the white square's height.
    leaf = [(0, -0.42), (0.07, -0.29), (0.13, -0.32), (0.1, -0.1), (0.2, -0.21), (0.23, -0.15),
            (0.34, -0.18), (0.3, -0.06), (0.36, -0.03), (0.2, 0.1), (0.23, 0.17), (0.02, 0.14),
            (0.02, 0.32), (-0.02, 0.32), (-0.02, 0.14), (-0.23, 0.17), (-0.2, 0.1), (-0.36, -0.03),
            (-0.3, -0.06), (-0.34, -0.18), (-0.23, -0.15), (-0.2, -0.21), (-0.1, -0.1), (-0.13, -0.32),
            (-0.07, -0.29)]
    c.fill(Polygon([(w / 2 + x * h, h / 2 + y * h) for x, y in leaf]), red)


def flag_honduras(c):
    # The turquoise blue of the 2022 law.
    h, w = c.h, c.w
    blue = '#00BCE4'
    hstripes(c, [blue, '#FFFFFF', blue])
    for dx, dy in ((0, 0), (-0.2, -0.07), (0.2, -0.07), (-0.2, 0.07), (0.2, 0.07)):
        c.fill(Star(w / 2 + dx * h, h / 2 + dy * h + h * 0.004, h * 0.05), blue)


def flag_saint_lucia(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#66CCFF')
    cx = w / 2
    c.fill(Polygon([(cx, h * 0.1), (cx + h * 0.33, h * 0.9), (cx - h * 0.33, h * 0.9)]), '#FFFFFF')
    c.fill(Polygon([(cx, h * 0.2), (cx + h * 0.27, h * 0.9), (cx - h * 0.27, h * 0.9)]), '#000000')
    c.fill(Polygon([(cx, h * 0.5), (cx + h * 0.33, h * 0.9), (cx - h * 0.33, h * 0.9)]), '#FCD116')


def flag_venezuela(c):
    h, w = c.h, c.w
    hstripes(c, ['#FFCC00', '#00247D', '#CF142B'])
    cx, cy, r = w / 2, h * 0.78, h * 0.33
    for k in range(8):
        a = math.radians(-90 - 63 + k * 18)
        x, y = cx + r * math.cos(a), cy + r * math.sin(a)
        c.fill(Star(x, y, h * 0.035, a + math.pi / 2), '#FFFFFF')


def sun_of_may(c, cx, cy, r, colour):
    sun_rays(c, cx, cy, r * 0.6, r * 1.9, 16, colour, 0.35)
    sun_rays(c, cx, cy, r * 0.6, r * 1.5, 16, colour, 0.35, math.pi / 16)
    c.fill(Disc(cx, cy, r), colour)


def flag_argentina(c):
    h, w = c.h, c.w
    hstripes(c, ['#74ACDF', '#FFFFFF', '#74ACDF'])
    sun_of_may(c, w / 2, h / 2, h * 0.085, '#F6B40E')


def flag_uruguay(c):
    h = c.h
    hstripes(c, ['#FFFFFF', '#0038A8'] * 4 + ['#FFFFFF'])
    side = h * 5 / 9
    c.fill(Rect(0, 0, side, side), '#FFFFFF')
    sun_of_may(c, side / 2, side / 2, side * 0.17, '#FCD116')


def flag_brazil(c):
    # 20 units by 14: the rhombus 1.7 from the edges, the globe of radius 3.5 in the middle
    # crossed by the white band.
    h, w = c.h, c.w
    u = w / 20.0
    c.fill(Rect(0, 0, w, h), '#009C3B')
    m = 1.7 * u
    c.fill(Polygon([(m, h / 2), (w / 2, m), (w - m, h / 2), (w / 2, h - m)]), '#FFDF00')
    cx, cy = w / 2, h / 2
    globe = Disc(cx, cy, 3.5 * u)
    c.fill(globe, '#002776')
    c.fill(Ring(cx - 2 * u, cy + 7.3 * u, 8.5 * u, 8.0 * u), '#FFFFFF', clip=globe)
    for x, y, r in ((0.9, 1.6, 0.18), (0.1, 2.3, 0.2), (1.6, 1.1, 0.16), (-0.6, 1.8, 0.14),
                    (0.5, 2.9, 0.14), (-1.5, 1.2, 0.14), (2.0, 2.0, 0.12), (-0.3, -1.3, 0.16)):
        c.fill(Star(cx + x * u, cy + y * u, r * u), '#FFFFFF', clip=globe)


def flag_guyana(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#009E49')
    c.fill(Polygon([(0, 0), (w, h / 2), (0, h)]), '#FFFFFF')
    c.fill(Polygon([(0, h * 0.04), (w * 0.96, h / 2), (0, h * 0.96)]), '#FCD116')
    c.fill(Polygon([(0, 0), (w / 2, h / 2), (0, h)]), '#000000')
    c.fill(Polygon([(0, h * 0.05), (w / 2 - w * 0.045, h / 2), (0, h * 0.95)]), '#CE1126')


def flag_suriname(c):
    hstripes(c, ['#377E3F', '#FFFFFF', '#B40A2D', '#FFFFFF', '#377E3F'], [2, 1, 4, 1, 2])
    c.fill(Star(c.w / 2, c.h / 2 + c.h * 0.02, c.h * 0.2), '#ECC81D')


def southern_cross(c, stars, colour, border=None):
    for x, y, r, points in stars:
        inner = 4 / 9.0 if points == 7 else None
        if border:
            c.fill(Star(x, y, r * 1.3, points=points, inner=inner), border)
        c.fill(Star(x, y, r, points=points, inner=inner), colour)


def flag_australia(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#012169')
    union_flag(c, 0, 0, w / 2, h / 2)
    southern_cross(c, [(w / 4, h * 3 / 4, h * 0.15, 7),
                       (w * 3 / 4, h * 5 / 6, h / 14, 7), (w * 3 / 4, h / 6, h / 14, 7),
                       (w * 0.633, h * 0.458, h / 14, 7), (w * 0.85, h * 0.385, h / 14, 7),
                       (w * 0.79, h * 0.56, h / 24, 5)], '#FFFFFF')


def flag_new_zealand(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#012169')
    union_flag(c, 0, 0, w / 2, h / 2)
    southern_cross(c, [(w * 0.75, h * 0.8, h * 0.065, 5), (w * 0.75, h * 0.2, h * 0.058, 5),
                       (w * 0.635, h * 0.47, h * 0.058, 5), (w * 0.86, h * 0.41, h * 0.05, 5)],
                   '#C8102E', '#FFFFFF')


def flag_samoa(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#CE1126')
    c.fill(Rect(0, 0, w / 2, h / 2), '#002B7F')
    for x, y, r in ((0.5, 0.09, 0.05), (0.5, 0.39, 0.055), (0.32, 0.22, 0.05), (0.68, 0.19, 0.045),
                    (0.59, 0.29, 0.025)):
        c.fill(Star(x * h, y * h, r * h), '#FFFFFF')


def flag_tonga(c):
    h, w = c.h, c.w
    red = '#C10000'
    c.fill(Rect(0, 0, w, h), red)
    cw, ch = h * 0.75, h * 0.5
    c.fill(Rect(0, 0, cw, ch), '#FFFFFF')
    arm, bar = h * 0.17, h * 0.1
    c.fill(Rect(cw / 2 - bar / 2, ch / 2 - arm, cw / 2 + bar / 2, ch / 2 + arm), red)
    c.fill(Rect(cw / 2 - arm, ch / 2 - bar / 2, cw / 2 + arm, ch / 2 + bar / 2), red)


def flag_micronesia(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#6797D6')
    d = h * 0.26
    for dx, dy in ((0, -1), (1, 0), (0, 1), (-1, 0)):
        x, y = w / 2 + dx * d, h / 2 + dy * d
        c.fill(StarFacing(x, y, h * 0.09, x + dx, y + dy), '#FFFFFF')


def flag_nauru(c):
    h, w = c.h, c.w
    c.fill(Rect(0, 0, w, h), '#002B7F')
    c.fill(Rect(0, h * 11 / 24, w, h * 13 / 24), '#FFC61E')
    c.fill(Star(h * 0.5, h * 0.75, h * 0.14, points=12, inner=0.62), '#FFFFFF')


def flag_rwanda(c):
    h, w = c.h, c.w
    hstripes(c, ['#00A1DE', '#FAD201', '#20603D'], [2, 1, 1])
    sx, sy = w * 0.83, h * 0.25
    sun_rays(c, sx, sy, h * 0.09, h * 0.17, 24, '#E5BE01', 0.55)
    c.fill(Disc(sx, sy, h * 0.09), '#00A1DE')
    c.fill(Disc(sx, sy, h * 0.077), '#E5BE01')


def flag_solomon_islands(c):
    h, w = c.h, c.w
    c.fill(Polygon([(0, 0), (w, 0), (0, h)]), '#0051BA')
    c.fill(Polygon([(w, 0), (w, h), (0, h)]), '#215B33')
    c.fill(band(0, h, w, 0, h * 0.09, h), '#FCD116')
    for dx, dy in ((-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)):
        c.fill(Star(h * 0.33 + dx * h * 0.14, h * 0.27 + dy * h * 0.11, h * 0.055), '#FFFFFF')


NEW_FLAGS = [
    ('united_kingdom', (1, 2), flag_united_kingdom),
    ('luxembourg', (3, 5), flag_luxembourg),
    ('bolivia', (2, 3), flag_bolivia),
    ('chad', (2, 3), flag_chad),
    ('monaco', (4, 5), flag_monaco),
    ('madagascar', (2, 3), flag_madagascar),
    ('sudan', (1, 2), flag_sudan),
    ('jordan', (1, 2), flag_jordan),
    ('qatar', (11, 28), flag_qatar),
    ('bahrain', (3, 5), flag_bahrain),
    ('israel', (8, 11), flag_israel),
    ('turkey', (2, 3), flag_turkey),
    ('tunisia', (2, 3), flag_tunisia),
    ('algeria', (2, 3), flag_algeria),
    ('libya', (1, 2), flag_libya),
    ('azerbaijan', (1, 2), flag_azerbaijan),
    ('pakistan', (2, 3), flag_pakistan),
    ('maldives', (2, 3), flag_maldives),
    ('singapore', (2, 3), flag_singapore),
    ('malaysia', (1, 2), flag_malaysia),
    ('india', (2, 3), flag_india),
    ('niger', (6, 7), flag_niger),
    ('north_korea', (1, 2), flag_north_korea),
    ('china', (2, 3), flag_china),
    ('philippines', (1, 2), flag_philippines),
    ('morocco', (2, 3), flag_morocco),
    ('south_sudan', (1, 2), flag_south_sudan),
    ('djibouti', (2, 3), flag_djibouti),
    ('burundi', (3, 5), flag_burundi),
    ('tanzania', (2, 3), flag_tanzania),
    ('namibia', (2, 3), flag_namibia),
    ('republic_of_the_congo', (2, 3), flag_republic_of_the_congo),
    ('dr_congo', (3, 4), flag_dr_congo),
    ('trinidad_and_tobago', (3, 5), flag_trinidad_and_tobago),
    ('central_african_republic', (2, 3), flag_central_african_republic),
    ('guinea_bissau', (1, 2), flag_guinea_bissau),
    ('liberia', (10, 19), flag_liberia),
    ('togo', (3, 5), flag_togo),
    ('mauritania', (2, 3), flag_mauritania),
    ('sao_tome_and_principe', (1, 2), flag_sao_tome_and_principe),
    ('cape_verde', (10, 17), flag_cape_verde),
    ('malawi', (2, 3), flag_malawi),
    ('south_africa', (2, 3), flag_south_africa),
    ('seychelles', (1, 2), flag_seychelles),
    ('bosnia_and_herzegovina', (1, 2), flag_bosnia_and_herzegovina),
    ('north_macedonia', (1, 2), flag_north_macedonia),
    ('georgia', (2, 3), flag_georgia),
    ('united_states', (10, 19), flag_united_states),
    ('canada', (1, 2), flag_canada),
    ('honduras', (1, 2), flag_honduras),
    ('saint_lucia', (1, 2), flag_saint_lucia),
    ('venezuela', (2, 3), flag_venezuela),
    ('argentina', (9, 14), flag_argentina),
    ('uruguay', (2, 3), flag_uruguay),
    ('brazil', (7, 10), flag_brazil),
    ('guyana', (3, 5), flag_guyana),
    ('suriname', (2, 3), flag_suriname),
    ('australia', (1, 2), flag_australia),
    ('new_zealand', (1, 2), flag_new_zealand),
    ('samoa', (1, 2), flag_samoa),
    ('tonga', (1, 2), flag_tonga),
    ('micronesia', (10, 19), flag_micronesia),
    ('nauru', (1, 2), flag_nauru),
    ('rwanda', (2, 3), flag_rwanda),
    ('solomon_islands', (1, 2), flag_solomon_islands),
]


# name, height : width, drawing
FLAGS = [
    ('france', (2, 3), flag_france),
    ('italy', (2, 3), flag_italy),
    ('ireland', (1, 2), flag_ireland),
    ('ivory_coast', (2, 3), flag_ivory_coast),
    ('belgium', (13, 15), flag_belgium),
    ('romania', (2, 3), flag_romania),
    ('mali', (2, 3), flag_mali),
    ('guinea', (2, 3), flag_guinea),
    ('nigeria', (1, 2), flag_nigeria),
    ('peru', (2, 3), flag_peru),
    ('germany', (3, 5), flag_germany),
    ('netherlands', (2, 3), flag_netherlands),
    ('austria', (2, 3), flag_austria),
    ('poland', (5, 8), flag_poland),
    ('indonesia', (2, 3), flag_indonesia),
    ('ukraine', (2, 3), flag_ukraine),
    ('russia', (2, 3), flag_russia),
    ('estonia', (7, 11), flag_estonia),
    ('lithuania', (3, 5), flag_lithuania),
    ('latvia', (1, 2), flag_latvia),
    ('hungary', (1, 2), flag_hungary),
    ('bulgaria', (3, 5), flag_bulgaria),
    ('colombia', (2, 3), flag_colombia),
    ('yemen', (2, 3), flag_yemen),
    ('sierra_leone', (2, 3), flag_sierra_leone),
    ('gabon', (3, 4), flag_gabon),
    ('armenia', (1, 2), flag_armenia),
    ('mauritius', (2, 3), flag_mauritius),
    ('thailand', (2, 3), flag_thailand),
    ('gambia', (2, 3), flag_gambia),
    ('botswana', (2, 3), flag_botswana),
    ('sweden', (5, 8), flag_sweden),
    ('denmark', (28, 37), flag_denmark),
    ('finland', (11, 18), flag_finland),
    ('norway', (8, 11), flag_norway),
    ('iceland', (18, 25), flag_iceland),
    ('japan', (2, 3), flag_japan),
    ('bangladesh', (3, 5), flag_bangladesh),
    ('palau', (5, 8), flag_palau),
    ('laos', (2, 3), flag_laos),
    ('switzerland', (1, 1), flag_switzerland),
    ('czech_republic', (2, 3), flag_czech_republic),
    ('greece', (2, 3), flag_greece),
    ('bahamas', (1, 2), flag_bahamas),
    ('jamaica', (1, 2), flag_jamaica),
    ('benin', (2, 3), flag_benin),
    ('united_arab_emirates', (1, 2), flag_united_arab_emirates),
    ('kuwait', (1, 2), flag_kuwait),
    ('vietnam', (2, 3), flag_vietnam),
    ('somalia', (2, 3), flag_somalia),
    ('burkina_faso', (2, 3), flag_burkina_faso),
    ('ghana', (2, 3), flag_ghana),
    ('myanmar', (2, 3), flag_myanmar),
    ('senegal', (2, 3), flag_senegal),
    ('cameroon', (2, 3), flag_cameroon),
    ('chile', (2, 3), flag_chile),
    ('panama', (2, 3), flag_panama),
    ('cuba', (1, 2), flag_cuba),
] + NEW_FLAGS


def draw_flag(ratio, draw):
    h_units, w_units = ratio
    width = FLAG_WIDTH
    height = int(round(width * h_units / float(w_units)))
    c = Canvas(width, height, '#FFFFFF')
    draw(c)
    return c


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
    landmark_sky(c, '#93C5FD', '#EFF6FF', ground='#E5E7EB')
    blue = '#1E40AF'
    red = '#B91C1C'
    cx = 300
    c.fill(Rect(120, 300, 480, 316), '#F8FAFC')
    c.fill(Rect(140, 284, 460, 300), '#F8FAFC')
    for half, top, bottom in ((150, 210, 232), (118, 140, 162), (86, 76, 98)):
        c.fill(Rect(cx - half * 0.72, bottom, cx + half * 0.72, bottom + 52 if bottom < 230 else 284), red)
        c.fill(Polygon([(cx - half, bottom), (cx + half, bottom), (cx + half * 0.6, top), (cx - half * 0.6, top)]), blue)
        c.fill(Rect(cx - half * 0.72, bottom + 6, cx + half * 0.72, bottom + 12), '#F59E0B')
    c.fill(Polygon([(cx - 52, 76), (cx + 52, 76), (cx, 40)]), blue)
    c.fill(Disc(cx, 36, 10), '#F59E0B')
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
    for name, ratio, draw in FLAGS:
        if only and name not in only:
            continue
        write(os.path.join(root, 'Images', 'flags', name + '.png'), draw_flag(ratio, draw).png(False))
        print('flag', name)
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
