#!/usr/bin/env python3
"""Draws the game's built-in pictures.

    python3 tools/make_pictures.py [ASSETS_DIR]

writes, under ASSETS_DIR (default: the assets/ folder next to tools/):
    Images/flags/<country>.png      the flags of the picture category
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

def star_points(cx, cy, r, turn=0.0, points=5):
    """A regular star with one point straight up (turned by `turn` radians, clockwise)."""
    inner = r * math.cos(2 * math.pi / points) / math.cos(math.pi / points)
    out = []
    for k in range(2 * points):
        radius = r if k % 2 == 0 else inner
        angle = -math.pi / 2 + turn + k * math.pi / points
        out.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return out


def Star(cx, cy, r, turn=0.0):
    return Polygon(star_points(cx, cy, r, turn))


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


def hstripes(c, colours, weights=None):
    weights = weights or [1] * len(colours)
    total = float(sum(weights))
    y = 0.0
    for colour, weight in zip(colours, weights):
        h = c.h * weight / total
        c.fill(Rect(0, y, c.w, y + h), colour)
        y += h


def vstripes(c, colours, weights=None, x0=0.0, x1=None):
    x1 = c.w if x1 is None else x1
    weights = weights or [1] * len(colours)
    total = float(sum(weights))
    x = x0
    for colour, weight in zip(colours, weights):
        w = (x1 - x0) * weight / total
        c.fill(Rect(x, 0, x + w, c.h), colour)
        x += w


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
]


def draw_flag(ratio, draw):
    h_units, w_units = ratio
    width = FLAG_WIDTH
    height = int(round(width * h_units / float(w_units)))
    c = Canvas(width, height, '#FFFFFF')
    draw(c)
    return c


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


TILES = [
    ('general', tile_general),
    ('science', tile_science),
    ('geography', tile_geography),
    ('history', tile_history),
    ('sport', tile_sport),
    ('flags', tile_flags),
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
