#!/usr/bin/env python3
"""Draws the game's desktop icon, as an SVG and as PNGs at the hicolor theme's sizes.

    python3 tools/make_icons.py [OUT_DIR]

writes, under OUT_DIR (default: packaging/linux/icons next to tools/):
    hicolor/scalable/apps/io.trivium.Trivium.svg
    hicolor/<N>x<N>/apps/io.trivium.Trivium.png     for N in SIZES
and, without OUT_DIR, the same icon where the game itself shows it:
    assets/icons/trivium.png                         the window's icon (128 px)
    web/icons/icon-192.png, icon-512.png             the page's icons (its manifest, the tab)
    web/icons/maskable-512.png                       the same, full-bleed for a phone's mask: the
                                                     background fills the square and the mark sits
                                                     inside the middle 80 % that every mask keeps

The icon is described once, as a list of simple shapes on a 512-unit square; the SVG
writes each shape as its SVG element and the PNGs fill the same shapes with the picture
generator's anti-aliased rasteriser, so the two never drift apart. Deterministic: running
it twice gives the same bytes.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_pictures as mp  # noqa: E402  (the shared rasteriser and PNG writer)

APP_ID = 'io.trivium.Trivium'
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
UNITS = 512.0

INDIGO = '#1E1B4B'
BAND = '#312E81'
AMBER = '#F59E0B'
AMBER_EDGE = '#B45309'
INK = '#1F2937'

# The question mark's hook: a band along a circle, clockwise from the left over the top
# to the lower right, then a stroke back to the stem, and the dot.
HOOK_CX, HOOK_CY, HOOK_R, STROKE = 256.0, 214.0, 64.0, 46.0
HOOK_A0, HOOK_A1 = math.pi * 0.96, 2 * math.pi + 0.85
STEM_X, STEM_Y = 256.0, 300.0
DOT_CX, DOT_CY, DOT_R = 256.0, 372.0, 28.0


def hook_end():
    return (HOOK_CX + HOOK_R * math.cos(HOOK_A1), HOOK_CY + HOOK_R * math.sin(HOOK_A1))


# Each shape: (kind, colour, geometry), in units of the 512 square, back to front.
SHAPES = [
    ('rounded', INDIGO, (0.0, 0.0, 512.0, 512.0, 112.0)),
    ('rounded', BAND, (0.0, 0.0, 512.0, 150.0, 0.0)),  # clipped to the rounded square below
    ('disc', AMBER_EDGE, (256.0, 270.0, 176.0)),
    ('disc', AMBER, (256.0, 258.0, 176.0)),
    ('arc', INK, (HOOK_CX, HOOK_CY, HOOK_R, STROKE, HOOK_A0, HOOK_A1)),
    ('line', INK, hook_end() + (STEM_X, STEM_Y, STROKE)),
    ('disc', INK, (DOT_CX, DOT_CY, DOT_R)),
]


def shape_of(kind, g, k):
    """The rasteriser's shape for one entry, scaled by k."""
    if kind == 'rounded':
        x0, y0, x1, y1, r = (v * k for v in g)
        if r <= 0:
            return mp.Rect(x0, y0, x1, y1)
        return mp.rounded_rect(x0, y0, x1, y1, r)
    if kind == 'disc':
        cx, cy, r = (v * k for v in g)
        return mp.Disc(cx, cy, r)
    if kind == 'arc':
        cx, cy, r, w, a0, a1 = g
        return mp.Arc(cx * k, cy * k, r * k, w * k, a0, a1)
    if kind == 'line':
        x0, y0, x1, y1, w = (v * k for v in g)
        return mp.Segment(x0, y0, x1, y1, w)
    raise ValueError(kind)


def draw_png(size):
    k = size / UNITS
    c = mp.Canvas(size, size)
    square = shape_of('rounded', SHAPES[0][2], k)
    for kind, colour, g in SHAPES:
        c.fill(shape_of(kind, g, k), colour, clip=square)
    return c.png(True)


def draw_maskable_png(size):
    """The mark at 70 % on an indigo square with no rounded corners: a launcher's mask (a
    circle, a squircle) cuts the corners itself and keeps at least the middle 80 %."""
    scale = 0.7
    k = size / UNITS * scale
    offset = size * (1 - scale) / 2
    c = mp.Canvas(size, size)
    c.fill(mp.Rect(0, 0, size, size), INDIGO)
    for kind, colour, g in SHAPES[2:]:
        c.fill(shifted(kind, g, k, offset), colour)
    return c.png(True)


def shifted(kind, g, k, offset):
    """The entry's shape scaled by k and moved by offset on both axes."""
    if kind == 'disc':
        cx, cy, r = g
        return mp.Disc(cx * k + offset, cy * k + offset, r * k)
    if kind == 'arc':
        cx, cy, r, w, a0, a1 = g
        return mp.Arc(cx * k + offset, cy * k + offset, r * k, w * k, a0, a1)
    if kind == 'line':
        x0, y0, x1, y1, w = g
        return mp.Segment(x0 * k + offset, y0 * k + offset, x1 * k + offset, y1 * k + offset, w * k)
    raise ValueError(kind)


def svg_element(kind, colour, g):
    if kind == 'rounded':
        x0, y0, x1, y1, r = g
        return ('<rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>'
                % (x0, y0, x1 - x0, y1 - y0, r, colour))
    if kind == 'disc':
        cx, cy, r = g
        return '<circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (cx, cy, r, colour)
    if kind == 'arc':
        cx, cy, r, w, a0, a1 = g
        x0, y0 = cx + r * math.cos(a0), cy + r * math.sin(a0)
        x1, y1 = cx + r * math.cos(a1), cy + r * math.sin(a1)
        large = 1 if (a1 - a0) % (2 * math.pi) > math.pi else 0
        return ('<path d="M %.2f %.2f A %g %g 0 %d 1 %.2f %.2f" fill="none" stroke="%s" '
                'stroke-width="%g" stroke-linecap="round"/>' % (x0, y0, r, r, large, x1, y1, colour, w))
    if kind == 'line':
        x0, y0, x1, y1, w = g
        return ('<line x1="%.2f" y1="%.2f" x2="%.2f" y2="%.2f" stroke="%s" stroke-width="%g" '
                'stroke-linecap="round"/>' % (x0, y0, x1, y1, colour, w))
    raise ValueError(kind)


def draw_svg():
    x0, y0, x1, y1, r = SHAPES[0][2]
    lines = ['<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">',
             '  <title>Trivium</title>',
             '  <clipPath id="square"><rect x="%g" y="%g" width="%g" height="%g" rx="%g"/></clipPath>'
             % (x0, y0, x1 - x0, y1 - y0, r),
             '  <g clip-path="url(#square)">']
    lines += ['    ' + svg_element(kind, colour, g) for kind, colour, g in SHAPES]
    lines += ['  </g>', '</svg>', '']
    return '\n'.join(lines).encode('ascii')


def main(argv):
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')
    out = argv[1] if len(argv) > 1 else os.path.join(root, 'packaging', 'linux', 'icons')
    mp.write(os.path.join(out, 'hicolor', 'scalable', 'apps', APP_ID + '.svg'), draw_svg())
    for size in SIZES:
        mp.write(os.path.join(out, 'hicolor', '%dx%d' % (size, size), 'apps', APP_ID + '.png'), draw_png(size))
        print('icon', size)
    if len(argv) <= 1:
        mp.write(os.path.join(root, 'assets', 'icons', 'trivium.png'), draw_png(128))
        for size in (192, 512):
            mp.write(os.path.join(root, 'web', 'icons', 'icon-%d.png' % size), draw_png(size))
        mp.write(os.path.join(root, 'web', 'icons', 'maskable-512.png'), draw_maskable_png(512))
        print('window and page icons')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
