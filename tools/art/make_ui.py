#!/usr/bin/env python3
"""Draws the UI sprite kit (backdrops, panels, buttons, bars, card frames, icons) as SVG and
rasterises it with rsvg-convert into assets/ResSprite/NAME.png, with a NAME.slice sidecar
("left right top bottom") for the sprites drawn nine-sliced.

Run from anywhere: python3 tools/art/make_ui.py [--only NAME ...] [--sheet FILE]
Needs rsvg-convert (librsvg2-bin) and Python 3 only. The same script gives the same bytes.
"""

import argparse
import math
import random
import sys
from pathlib import Path

# Keeps the repository free of __pycache__ folders.
sys.dont_write_bytecode = True
from svgtools import blur, contact_sheet, linear, radial, rasterise, require_rsvg, svg  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets/ResSprite"

GOLD_LIGHT, GOLD, GOLD_DARK = "#ffe9a8", "#e0b354", "#8a5a1c"
INK = "#06080d"


def rect(x, y, w, h, r, fill, extra=""):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" rx="{r}" ry="{r}" fill="{fill}" {extra}/>'


def gold_rim_gradient(gid):
    return linear(gid, [(0, GOLD_LIGHT, 1), (0.45, GOLD, 1), (1, GOLD_DARK, 1)])


def speckles(rng, x, y, w, h, count, colours, rmin=0.6, rmax=2.2, opacity=(0.04, 0.12)):
    """A stone grain of faint dots, from a seeded generator so the bytes stay the same."""
    out = []
    for _ in range(count):
        cx, cy = x + rng.random() * w, y + rng.random() * h
        r = rmin + rng.random() * (rmax - rmin)
        a = opacity[0] + rng.random() * (opacity[1] - opacity[0])
        out.append(
            f'<circle cx="{cx:.1f}" cy="{cy:.1f}" r="{r:.1f}" fill="{rng.choice(colours)}" '
            f'fill-opacity="{a:.3f}"/>'
        )
    return "".join(out)


# --- sliced pieces -------------------------------------------------------------------------


def button(top, bottom, rim):
    """A saturated pill with a 3 px bevel, a soft drop shadow and a gloss on its upper half."""
    s, r = 96, 20
    defs = (
        linear("body", [(0, top, 1), (1, bottom, 1)])
        + linear("gloss", [(0, "#ffffff", 0.38), (1, "#ffffff", 0.02)])
        + linear("bevel", [(0, rim, 1), (1, bottom, 1)])
        + blur("soft", 2.2)
    )
    body = (
        rect(4, 7, s - 8, s - 9, r, INK, 'fill-opacity="0.55" filter="url(#soft)"')
        + rect(3, 3, s - 6, s - 8, r, "#0b0e16")
        + rect(5, 5, s - 10, s - 12, r - 2, "url(#bevel)")
        + rect(8, 8, s - 16, s - 18, r - 5, "url(#body)")
        + rect(10, 9, s - 20, (s - 18) * 0.45, r - 7, "url(#gloss)")
        + rect(8.5, 8.5, s - 17, s - 19, r - 5, "none", f'stroke="{rim}" stroke-opacity="0.35"')
    )
    return svg(s, s, body, defs), (28, 28, 28, 28)


def panel():
    """Dark stone with a warm gold rim and small corner studs."""
    s = 96
    rng = random.Random(7)
    defs = (
        linear("stone", [(0, "#2c3446", 1), (1, "#141924", 1)])
        + gold_rim_gradient("rim")
        + linear("inner", [(0, "#000000", 0.0), (1, "#000000", 0.35)])
        + blur("soft", 2.5)
    )
    studs = "".join(
        f'<circle cx="{x}" cy="{y}" r="3.2" fill="url(#rim)" stroke="{GOLD_DARK}" stroke-width="0.8"/>'
        for x, y in ((13, 13), (s - 13, 13), (13, s - 13), (s - 13, s - 13))
    )
    body = (
        rect(3, 5, s - 6, s - 6, 16, INK, 'fill-opacity="0.6" filter="url(#soft)"')
        + rect(3, 3, s - 6, s - 6, 16, "url(#rim)")
        + rect(6, 6, s - 12, s - 12, 13, "#0d1018")
        + rect(8, 8, s - 16, s - 16, 11, "url(#stone)")
        + speckles(rng, 12, 12, s - 24, s - 24, 40, ["#ffffff", "#000000", "#a8b4cc"])
        + rect(8, 8, s - 16, s - 16, 11, "url(#inner)")
        + rect(9, 9, s - 18, s - 18, 10, "none", 'stroke="#ffffff" stroke-opacity="0.06"')
        + studs
    )
    return svg(s, s, body, defs), (28, 28, 28, 28)


def frame():
    """A thin gold frame with an open middle, for pictures and rows."""
    s = 64
    defs = gold_rim_gradient("rim")
    body = (
        rect(1, 1, s - 2, s - 2, 9, "none", f'stroke="{INK}" stroke-width="2" stroke-opacity="0.8"')
        + rect(2.5, 2.5, s - 5, s - 5, 8, "none", 'stroke="url(#rim)" stroke-width="3"')
        + rect(5.5, 5.5, s - 11, s - 11, 5, "none", f'stroke="{GOLD_DARK}" stroke-width="1" stroke-opacity="0.8"')
    )
    return svg(s, s, body, defs), (14, 14, 14, 14)


def bar_bg():
    w, h = 48, 24
    defs = linear("well", [(0, "#05070b", 1), (1, "#1d2330", 1)])
    body = rect(0.5, 0.5, w - 1, h - 1, 11.5, "url(#well)", f'stroke="{GOLD_DARK}" stroke-width="1"') + rect(
        2, 2, w - 4, 5, 2.5, "#000000", 'fill-opacity="0.35"'
    )
    return svg(w, h, body, defs), (12, 12, 11, 11)


def bar_fill():
    w, h = 48, 24
    defs = linear("fill", [(0, "#ffe38a", 1), (0.5, "#f0a830", 1), (1, "#b0631a", 1)]) + linear(
        "gloss", [(0, "#ffffff", 0.55), (1, "#ffffff", 0.0)]
    )
    body = (
        rect(2, 2, w - 4, h - 4, 10, "url(#fill)")
        + rect(5, 3.5, w - 10, 7, 3.5, "url(#gloss)")
        + rect(2.5, 2.5, w - 5, h - 5, 9.5, "none", 'stroke="#5a2c08" stroke-opacity="0.6"')
    )
    return svg(w, h, body, defs), (12, 12, 11, 11)


def card(light, dark, edge):
    """A card frame: coloured body, darker inset window, gold hairline and corner gems."""
    w, h = 96, 128
    rng = random.Random(len(light) + int(dark[1:], 16) % 997)
    defs = (
        linear("body", [(0, light, 1), (1, dark, 1)])
        + radial("window", [(0, dark, 0.2), (1, "#000000", 0.55)])
        + gold_rim_gradient("rim")
        + blur("soft", 2.0)
    )
    gems = "".join(
        f'<path d="M{x} {y - 4} L{x + 4} {y} L{x} {y + 4} L{x - 4} {y} Z" fill="url(#rim)"/>'
        for x, y in ((12, 12), (w - 12, 12), (12, h - 12), (w - 12, h - 12))
    )
    body = (
        rect(3, 5, w - 6, h - 6, 12, INK, 'fill-opacity="0.6" filter="url(#soft)"')
        + rect(2, 2, w - 4, h - 4, 12, edge)
        + rect(4, 4, w - 8, h - 8, 10, "url(#body)")
        + speckles(rng, 8, 8, w - 16, h - 16, 30, ["#ffffff", "#000000"])
        + rect(10, 10, w - 20, h - 20, 6, "url(#window)")
        + rect(10, 10, w - 20, h - 20, 6, "none", 'stroke="url(#rim)" stroke-width="1.5"')
        + rect(2.5, 2.5, w - 5, h - 5, 11.5, "none", f'stroke="{INK}" stroke-opacity="0.7"')
        + gems
    )
    return svg(w, h, body, defs), (22, 22, 22, 22)


def outline_path(shape, w, h, inset):
    """A card's outline inset by `inset`: "notched" cuts the corners square (angular, for
    monsters), "round" rounds them wide (for everything else)."""
    x0, y0, x1, y1 = inset, inset, w - inset, h - inset
    if shape == "notched":
        c = max(2, 16 - inset)
        return (
            f"M{x0 + c} {y0} L{x1 - c} {y0} L{x1} {y0 + c} L{x1} {y1 - c} L{x1 - c} {y1} "
            f"L{x0 + c} {y1} L{x0} {y1 - c} L{x0} {y0 + c} Z"
        )
    r = max(2, 20 - inset)
    return (
        f"M{x0 + r} {y0} L{x1 - r} {y0} A{r} {r} 0 0 1 {x1} {y0 + r} L{x1} {y1 - r} "
        f"A{r} {r} 0 0 1 {x1 - r} {y1} L{x0 + r} {y1} A{r} {r} 0 0 1 {x0} {y1 - r} "
        f"L{x0} {y0 + r} A{r} {r} 0 0 1 {x0 + r} {y0} Z"
    )


def card_shaped(light, dark, edge, shape):
    """A card frame for the colour-blind-safe look: the outline itself tells the kind, cut
    corners and a double rim for monsters, wide round corners for the other cards."""
    w, h = 96, 128
    defs = (
        linear("body", [(0, light, 1), (1, dark, 1)])
        + radial("window", [(0, dark, 0.2), (1, "#000000", 0.55)])
        + gold_rim_gradient("rim")
        + blur("soft", 2.0)
    )
    rim = f'<path d="{outline_path(shape, w, h, 10)}" fill="none" stroke="url(#rim)" stroke-width="1.5"/>'
    if shape == "notched":
        rim += f'<path d="{outline_path(shape, w, h, 6)}" fill="none" stroke="#ffffff" stroke-width="2" stroke-opacity="0.8"/>'
    body = (
        f'<path d="{outline_path(shape, w, h, 3)}" fill="{INK}" fill-opacity="0.6" filter="url(#soft)" transform="translate(0,2)"/>'
        + f'<path d="{outline_path(shape, w, h, 2)}" fill="{edge}"/>'
        + f'<path d="{outline_path(shape, w, h, 4)}" fill="url(#body)"/>'
        + f'<path d="{outline_path(shape, w, h, 10)}" fill="url(#window)"/>'
        + rim
        + f'<path d="{outline_path(shape, w, h, 2.5)}" fill="none" stroke="{INK}" stroke-opacity="0.7"/>'
    )
    return svg(w, h, body, defs), (22, 22, 22, 22)


def kind_icon(kind):
    """A card kind's badge, told by its outline and its glyph alone: a diamond with claw
    marks (monster), a triangle with "!" (a hazard that hurts), a circle with a cross (healing),
    a square with a star (anything else)."""
    s = 64
    outlines = {
        "monster": "M32 3 L61 32 L32 61 L3 32 Z",
        "hazard": "M32 4 L61 57 L3 57 Z",
        "heal": "M32 4 A28 28 0 1 1 31.9 4 Z",
        "other": "M8 8 L56 8 L56 56 L8 56 Z",
    }
    star = " ".join(
        f"{32 + (15 if i % 2 == 0 else 6.5) * math.sin(i * math.pi / 5):.2f},"
        f"{33 - (15 if i % 2 == 0 else 6.5) * math.cos(i * math.pi / 5):.2f}"
        for i in range(10)
    )
    glyphs = {
        "monster": '<path d="M22 20 L30 44 M31 17 L37 45 M40 20 L44 42" fill="none" stroke="#ffffff" '
        'stroke-width="5" stroke-linecap="round"/>',
        "hazard": '<path d="M32 22 L32 39" stroke="#ffffff" stroke-width="7" stroke-linecap="round"/>'
        '<circle cx="32" cy="48" r="4" fill="#ffffff"/>',
        "heal": '<path d="M32 17 L32 47 M17 32 L47 32" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>',
        "other": f'<polygon points="{star}" fill="#ffffff"/>',
    }
    path = outlines[kind]
    body = (
        f'<path d="{path}" fill="{INK}" stroke="{INK}" stroke-width="7" stroke-linejoin="round"/>'
        f'<path d="{path}" fill="#1b2230" stroke="#ffffff" stroke-width="3.5" stroke-linejoin="round"/>'
        + glyphs[kind]
    )
    return svg(s, s, body)


def select_ring(glow="#ffc94a", top="#fff6c8", bottom="#ffb640"):
    """The glow ring round a chosen card; the white one is for tinting to any colour."""
    s = 96
    defs = blur("glow", 4) + linear("ring", [(0, top, 1), (1, bottom, 1)])
    body = (
        rect(8, 8, s - 16, s - 16, 16, "none", f'stroke="{glow}" stroke-width="8" stroke-opacity="0.8" filter="url(#glow)"')
        + rect(9, 9, s - 18, s - 18, 15, "none", 'stroke="url(#ring)" stroke-width="3.5"')
    )
    return svg(s, s, body, defs), (30, 30, 30, 30)


def row_highlight():
    """The chosen row of a list: a warm translucent band with a gold edge."""
    w, h = 96, 64
    defs = linear("band", [(0, "#f7c95c", 0.55), (1, "#a8661c", 0.45)]) + gold_rim_gradient("rim")
    body = rect(2, 2, w - 4, h - 4, 12, "url(#band)") + rect(
        2.5, 2.5, w - 5, h - 5, 11.5, "none", 'stroke="url(#rim)" stroke-width="2.5"'
    ) + rect(6, 5, w - 12, 12, 6, "#ffffff", 'fill-opacity="0.18"')
    return svg(w, h, body, defs), (20, 20, 20, 20)


# --- plain pictures ------------------------------------------------------------------------


def logo():
    """The title emblem: three cards fanned behind a sword."""
    w, h = 320, 240
    defs = (
        linear("red", [(0, "#a83440", 1), (1, "#4a0e16", 1)])
        + linear("teal", [(0, "#2a8a86", 1), (1, "#0c3634", 1)])
        + linear("blue", [(0, "#5282b8", 1), (1, "#1c3454", 1)])
        + gold_rim_gradient("rim")
        + linear("blade", [(0, "#ffffff", 1), (1, "#9aa6b8", 1)], x2=1, y2=0)
        + blur("soft", 4)
    )

    def card_shape(fill, angle):
        return (
            f'<g transform="rotate({angle} 160 200)">'
            f'<rect x="108" y="40" width="104" height="150" rx="12" fill="{INK}" fill-opacity="0.6" filter="url(#soft)"/>'
            f'<rect x="108" y="36" width="104" height="150" rx="12" fill="url(#rim)"/>'
            f'<rect x="112" y="40" width="96" height="142" rx="9" fill="url(#{fill})"/>'
            f'<rect x="120" y="48" width="80" height="126" rx="5" fill="none" stroke="url(#rim)" stroke-width="1.5"/>'
            "</g>"
        )

    sword = (
        '<g transform="rotate(-35 160 120)">'
        f'<path d="M154 22 L166 22 L166 168 L160 180 L154 168 Z" fill="url(#blade)" stroke="{INK}" stroke-width="2"/>'
        f'<rect x="132" y="168" width="56" height="10" rx="4" fill="url(#rim)" stroke="{INK}" stroke-width="2"/>'
        f'<rect x="155" y="178" width="10" height="30" rx="3" fill="#5a3414" stroke="{INK}" stroke-width="2"/>'
        f'<circle cx="160" cy="214" r="8" fill="url(#rim)" stroke="{INK}" stroke-width="2"/>'
        "</g>"
    )
    body = (
        card_shape("teal", -18) + card_shape("red", 18) + card_shape("blue", 0) + sword
    )
    return svg(w, h, body, defs)




def badge():
    s = 64
    defs = (
        radial("disc", [(0, "#3b4a6e", 1), (1, "#121829", 1)], cy=0.35, r=0.65)
        + gold_rim_gradient("rim")
        + linear("gloss", [(0, "#ffffff", 0.35), (1, "#ffffff", 0.0)])
        + blur("soft", 1.8)
    )
    body = (
        f'<circle cx="32" cy="34" r="28" fill="{INK}" fill-opacity="0.6" filter="url(#soft)"/>'
        '<circle cx="32" cy="32" r="28" fill="url(#rim)"/>'
        '<circle cx="32" cy="32" r="24" fill="url(#disc)"/>'
        '<ellipse cx="32" cy="21" rx="16" ry="9" fill="url(#gloss)"/>'
    )
    return svg(s, s, body, defs)


def coin():
    s = 64
    defs = (
        radial("face", [(0, "#fff3b0", 1), (0.6, "#f2c04a", 1), (1, "#b77a1e", 1)], cx=0.38, cy=0.32, r=0.75)
        + linear("edge", [(0, "#c98a26", 1), (1, "#6e430f", 1)])
        + blur("soft", 1.6)
    )
    star = " ".join(
        f"{32 + (11 if i % 2 == 0 else 4.6) * math.sin(i * math.pi / 5):.2f},"
        f"{32 - (11 if i % 2 == 0 else 4.6) * math.cos(i * math.pi / 5):.2f}"
        for i in range(10)
    )
    body = (
        f'<circle cx="32" cy="35" r="27" fill="{INK}" fill-opacity="0.5" filter="url(#soft)"/>'
        '<circle cx="32" cy="32" r="27" fill="url(#edge)"/>'
        '<circle cx="32" cy="31" r="24" fill="url(#face)"/>'
        '<circle cx="32" cy="31" r="18" fill="none" stroke="#a86c16" stroke-width="2" stroke-opacity="0.7"/>'
        f'<polygon points="{star}" fill="#c8871e" transform="translate(0,-1)"/>'
        f'<polygon points="{star}" fill="#ffe58c" transform="translate(-0.8,-2)"/>'
        '<path d="M14 24 A20 20 0 0 1 30 11" fill="none" stroke="#ffffff" stroke-width="3" '
        'stroke-linecap="round" stroke-opacity="0.6"/>'
    )
    return svg(s, s, body, defs)


def padlock():
    s = 64
    defs = (
        linear("shackle", [(0, "#e6ebf2", 1), (1, "#7c8594", 1)], x2=1, y2=0)
        + linear("case", [(0, "#f3cf6a", 1), (1, "#9a621a", 1)])
        + blur("soft", 1.5)
    )
    body = (
        f'<rect x="12" y="29" width="40" height="31" rx="6" fill="{INK}" fill-opacity="0.5" filter="url(#soft)"/>'
        f'<path d="M20 30 V20 A12 12 0 0 1 44 20 V30" fill="none" stroke="{INK}" stroke-width="9"/>'
        '<path d="M20 30 V20 A12 12 0 0 1 44 20 V30" fill="none" stroke="url(#shackle)" stroke-width="6"/>'
        f'<rect x="11" y="27" width="42" height="31" rx="6" fill="url(#case)" stroke="{INK}" stroke-width="2"/>'
        '<rect x="14" y="30" width="36" height="6" rx="3" fill="#ffffff" fill-opacity="0.3"/>'
        '<circle cx="32" cy="40" r="4.5" fill="#3a2408"/>'
        '<path d="M30 42 L34 42 L35 51 L29 51 Z" fill="#3a2408"/>'
    )
    return svg(s, s, body, defs)


def tick():
    s = 64
    path = "M12 34 L26 48 L53 16"
    body = (
        f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round" stroke-linejoin="round"/>'
        f'<path d="{path}" fill="none" stroke="#ffffff" stroke-width="11" stroke-linecap="round" stroke-linejoin="round"/>'
        f'<path d="{path}" fill="none" stroke="#3fcf5a" stroke-width="7" stroke-linecap="round" stroke-linejoin="round"/>'
    )
    return svg(s, s, body)


def icon_play():
    """A video play button: a white triangle in a dark disc with a gold rim."""
    s = 64
    defs = (
        radial("disc", [(0, "#3a3f52", 1), (1, "#10131c", 1)], cy=0.35, r=0.7)
        + gold_rim_gradient("rim")
        + blur("soft", 1.6)
    )
    body = (
        f'<circle cx="32" cy="34" r="28" fill="{INK}" fill-opacity="0.55" filter="url(#soft)"/>'
        '<circle cx="32" cy="32" r="28" fill="url(#rim)"/>'
        '<circle cx="32" cy="32" r="24" fill="url(#disc)"/>'
        f'<path d="M25 19 L46 32 L25 45 Z" fill="#ffffff" stroke="{INK}" stroke-width="1.5" stroke-linejoin="round"/>'
    )
    return svg(s, s, body, defs)


def icon_close():
    """A close mark: a white X with a dark outline."""
    s = 64
    path = "M16 16 L48 48 M48 16 L16 48"
    body = (
        f'<path d="{path}" fill="none" stroke="{INK}" stroke-width="14" stroke-linecap="round"/>'
        f'<path d="{path}" fill="none" stroke="#ffffff" stroke-width="9" stroke-linecap="round"/>'
    )
    return svg(s, s, body)


def tip_marker():
    s = 48
    defs = linear("arrow", [(0, "#fff2b0", 1), (1, "#e89a24", 1)]) + blur("glow", 2.5)
    arrow = "M8 10 L40 10 L24 40 Z"
    body = (
        f'<path d="{arrow}" fill="#ffc43a" fill-opacity="0.7" filter="url(#glow)"/>'
        f'<path d="{arrow}" fill="url(#arrow)" stroke="{INK}" stroke-width="2.5" stroke-linejoin="round"/>'
        '<path d="M14 13 L34 13 L31 18 L17 18 Z" fill="#ffffff" fill-opacity="0.45"/>'
    )
    return svg(s, s, body, defs)


# --- backdrops -----------------------------------------------------------------------------


def vignette(gid):
    return radial(gid, [(0.55, "#000000", 0), (1, "#000000", 0.75)], r=0.75)


def bg_menu():
    w, h = 720, 1280
    rng = random.Random(11)
    defs = (
        linear("sky", [(0, "#0b1120", 1), (0.45, "#18223a", 1), (1, "#07090f", 1)])
        + radial("glow", [(0, "#c9852e", 0.38), (1, "#c9852e", 0)], r=0.5)
        + vignette("vig")
        + linear("wall", [(0, "#1a2030", 1), (1, "#0a0d14", 1)])
    )
    # Two rows of dungeon arches and a brick wall below them.
    arches = ""
    for i, x in enumerate((-60, 180, 420, 660)):
        top = 560 + (i % 2) * 30
        arches += (
            f'<path d="M{x} {h} V{top + 120} A120 120 0 0 1 {x + 240} {top + 120} V{h} Z" '
            f'fill="#05070c" fill-opacity="0.55"/>'
            f'<path d="M{x + 14} {h} V{top + 126} A106 106 0 0 1 {x + 226} {top + 126} V{h}" '
            f'fill="none" stroke="#2a3550" stroke-width="3" stroke-opacity="0.6"/>'
        )
    bricks = ""
    for row in range(18):
        y = 820 + row * 26
        offset = (row % 2) * 36
        for col in range(-1, 11):
            x = col * 72 + offset + rng.randint(-3, 3)
            bricks += (
                f'<rect x="{x}" y="{y}" width="68" height="22" rx="3" fill="#ffffff" '
                f'fill-opacity="{0.015 + rng.random() * 0.03:.3f}"/>'
            )
    dust = speckles(rng, 0, 0, w, 760, 70, ["#ffd98a", "#ffffff"], 0.8, 2.4, (0.08, 0.35))
    body = (
        rect(0, 0, w, h, 0, "url(#sky)")
        + f'<ellipse cx="360" cy="330" rx="420" ry="360" fill="url(#glow)"/>'
        + dust
        + rect(0, 800, w, h - 800, 0, "url(#wall)", 'fill-opacity="0.8"')
        + bricks
        + arches
        + rect(0, 0, w, h, 0, "url(#vig)")
    )
    return svg(w, h, body, defs)


def bg_battle():
    w, h = 720, 1280
    rng = random.Random(23)
    defs = (
        linear("floor", [(0, "#1c1f26", 1), (0.5, "#23262e", 1), (1, "#121419", 1)])
        + radial("torch", [(0, "#ff9a3c", 0.32), (1, "#ff9a3c", 0)], r=0.5)
        + vignette("vig")
    )
    stones = ""
    y = 0
    while y < h:
        rh = rng.choice((96, 112, 128))
        x = -rng.randint(0, 80)
        while x < w:
            rw = rng.choice((110, 130, 150, 170))
            shade = rng.random()
            stones += (
                f'<rect x="{x + 3}" y="{y + 3}" width="{rw - 6}" height="{rh - 6}" rx="8" '
                f'fill="{"#ffffff" if shade > 0.5 else "#000000"}" fill-opacity="{0.02 + shade * 0.04:.3f}" '
                f'stroke="#000000" stroke-opacity="0.45" stroke-width="3"/>'
            )
            x += rw
        y += rh
    cracks = ""
    for _ in range(14):
        x0, y0 = rng.randint(0, w), rng.randint(0, h)
        pts = [(x0, y0)]
        for _ in range(4):
            x0 += rng.randint(-30, 30)
            y0 += rng.randint(10, 40)
            pts.append((x0, y0))
        d = "M" + " L".join(f"{px} {py}" for px, py in pts)
        cracks += f'<path d="{d}" fill="none" stroke="#000000" stroke-opacity="0.35" stroke-width="1.5"/>'
    body = (
        rect(0, 0, w, h, 0, "url(#floor)")
        + stones
        + cracks
        + speckles(rng, 0, 0, w, h, 160, ["#ffffff", "#000000", "#8c7a5a"], 0.8, 2.5, (0.03, 0.1))
        + '<ellipse cx="0" cy="80" rx="420" ry="420" fill="url(#torch)"/>'
        + f'<ellipse cx="{w}" cy="80" rx="420" ry="420" fill="url(#torch)"/>'
        + rect(0, 0, w, h, 0, "url(#vig)")
    )
    return svg(w, h, body, defs)


def sprites():
    """Name -> (svg, slice borders or None)."""
    out = {
        "ui_bg_menu": (bg_menu(), None),
        "ui_bg_battle": (bg_battle(), None),
        "ui_badge": (badge(), None),
        "ui_coin": (coin(), None),
        "ui_lock": (padlock(), None),
        "ui_check": (tick(), None),
        "ui_tip": (tip_marker(), None),
        "ui_icon_play": (icon_play(), None),
        "ui_icon_close": (icon_close(), None),
        "ui_logo": (logo(), None),
        "ui_kind_monster": (kind_icon("monster"), None),
        "ui_kind_hazard": (kind_icon("hazard"), None),
        "ui_kind_heal": (kind_icon("heal"), None),
        "ui_kind_other": (kind_icon("other"), None),
    }
    sliced = {
        "ui_panel": panel(),
        "ui_frame": frame(),
        "ui_button_blue": button("#5aa2f0", "#1d4c96", "#b4d8ff"),
        "ui_button_green": button("#62cc58", "#1f7429", "#c4f5b0"),
        "ui_button_red": button("#ea6150", "#8e1c1c", "#ffc0b0"),
        "ui_button_grey": button("#7d8696", "#3a404c", "#c8d0dc"),
        "ui_button_gold": button("#f4bf4a", "#9a5c12", "#fff0b8"),
        "ui_bar_bg": bar_bg(),
        "ui_bar_fill": bar_fill(),
        "ui_card_monster": card("#8a2630", "#3a0b10", "#c25048"),
        "ui_card_item": card("#1f7474", "#0a3030", "#4fb0a4"),
        "ui_card_hero": card("#44709e", "#182e4a", "#86acd4"),
        # The colour-blind-safe look: the same colours, the kind told by the outline too.
        "ui_card_monster_shaped": card_shaped("#8a2630", "#3a0b10", "#c25048", "notched"),
        "ui_card_item_shaped": card_shaped("#1f7474", "#0a3030", "#4fb0a4", "round"),
        "ui_select": select_ring(),
        "ui_select_white": select_ring("#ffffff", "#ffffff", "#d8d8d8"),
        "jiesuan1": row_highlight(),
        # End-of-run button backdrops: the plain replay and the video revive offer.
        "jisuan2": button("#5aa2f0", "#1d4c96", "#b4d8ff"),
        "PALY": button("#62cc58", "#1f7429", "#c4f5b0"),
    }
    out.update(sliced)
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", nargs="+", metavar="NAME", help="draw only these sprites")
    parser.add_argument("--sheet", type=Path, help="also write a contact sheet PNG here")
    args = parser.parse_args()
    require_rsvg()
    table = sprites()
    names = args.only or sorted(table)
    unknown = [n for n in names if n not in table]
    if unknown:
        sys.exit("unknown sprite name(s): " + ", ".join(unknown))
    OUT.mkdir(parents=True, exist_ok=True)
    written = []
    for name in names:
        text, borders = table[name]
        target = OUT / f"{name}.png"
        rasterise(text, target)
        slice_file = OUT / f"{name}.slice"
        if borders:
            slice_file.write_text(" ".join(str(b) for b in borders) + "\n", encoding="utf-8")
        elif slice_file.exists():
            slice_file.unlink()
        written.append(target)
    if args.sheet:
        contact_sheet(written, args.sheet, cols=5, cell=200, pad=10, ground="#6b6f78")
    print(f"wrote {len(written)} sprites to {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
