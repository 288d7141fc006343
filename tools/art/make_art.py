#!/usr/bin/env python3
"""Draws every picture listed in pictures.txt as SVG and rasterises it with rsvg-convert.

Run from anywhere: python3 tools/art/make_art.py [--only NAME ...] [--sheet FILE]
Needs `npm ci` at the repository root (the icon sets) and rsvg-convert (librsvg2-bin).
"""

import argparse
import colorsys
import json
import re
import sys
from dataclasses import dataclass
from pathlib import Path

# Keeps the repository free of __pycache__ folders.
sys.dont_write_bytecode = True
from svgtools import contact_sheet, rasterise, require_rsvg, svg  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
TABLE = Path(__file__).resolve().with_name("pictures.txt")
CREDITS = ROOT / "assets/CREDITS"
ICON_SETS = {
    "gi": ROOT / "node_modules/@iconify-json/game-icons/icons.json",
    "fe": ROOT / "node_modules/@iconify-json/fluent-emoji-flat/icons.json",
}
ICON_SIZE = 256
BANNER_W, BANNER_H = 640, 240
# Right, down, left, up as SVG turns (y points down, positive is clockwise on screen).
SIDE_ANGLE = {"right": 0, "down": 90, "left": 180, "up": 270}
SPIKE_SIDES = {1: ["right"], 2: ["right", "up"], 3: ["right", "up", "down"]}
FLAME_SIDES = {1: ["right"], 2: ["right", "left"]}


@dataclass
class Palette:
    centre: str
    edge: str
    border: str


@dataclass
class Picture:
    name: str
    look: str
    icon: str
    tint: str
    badge: str
    badge_tint: str
    line: int


def read_table(path):
    palettes, pictures, problems = {}, [], []
    for number, raw in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        # Colours start with '#', so a comment is a '#' standing alone between spaces.
        text = re.split(r"\s#\s", " " + raw + " ", maxsplit=1)[0].strip()
        if not text or text.startswith("#"):
            continue
        cols = text.split()
        if cols[0] == "palette":
            if len(cols) != 5:
                problems.append(f"{path.name}:{number}: a palette needs a name and three colours")
                continue
            palettes[cols[1]] = Palette(*cols[2:])
            continue
        if len(cols) != 6:
            problems.append(f"{path.name}:{number}: expected 6 columns, found {len(cols)}")
            continue
        pictures.append(Picture(*cols, line=number))
    return palettes, pictures, problems


class IconSets:
    def __init__(self):
        self.sets = {}

    def get(self, ref):
        prefix, _, name = ref.partition(":")
        if prefix not in ICON_SETS:
            raise KeyError(f"unknown icon set '{prefix}' in '{ref}'")
        if prefix not in self.sets:
            path = ICON_SETS[prefix]
            if not path.exists():
                raise FileNotFoundError(f"{path} is missing: run `npm ci` at the repository root")
            self.sets[prefix] = json.loads(path.read_text(encoding="utf-8"))
        data = self.sets[prefix]
        name = data.get("aliases", {}).get(name, {}).get("parent", name)
        if name not in data["icons"]:
            raise KeyError(f"icon '{ref}' is not in the {prefix} set")
        icon = data["icons"][name]
        size = icon.get("width", data.get("width", 16))
        return icon["body"], size


def shade(colour, factor):
    """Lightens (factor > 1) or darkens (factor < 1) a #rrggbb colour."""
    r, g, b = (int(colour[i : i + 2], 16) / 255 for i in (1, 3, 5))
    h, lum, s = colorsys.rgb_to_hls(r, g, b)
    lum = max(0.0, min(1.0, lum * factor))
    return "#%02x%02x%02x" % tuple(round(v * 255) for v in colorsys.hls_to_rgb(h, lum, s))


def defs_with_shadow(extra=""):
    return (
        '<filter id="shadow" x="-20%" y="-20%" width="140%" height="140%">'
        '<feGaussianBlur in="SourceAlpha" stdDeviation="5"/>'
        '<feOffset dy="6" result="blur"/>'
        '<feComponentTransfer><feFuncA type="linear" slope="0.6"/></feComponentTransfer>'
        '<feMerge><feMergeNode/><feMergeNode in="SourceGraphic"/></feMerge>'
        "</filter>" + extra
    )


def glyph_gradient(gid, tint):
    return (
        f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{shade(tint, 1.18)}"/>'
        f'<stop offset="1" stop-color="{shade(tint, 0.72)}"/></linearGradient>'
    )


def backdrop(pal):
    return (
        f'<radialGradient id="bg" cx="50%" cy="40%" r="72%">'
        f'<stop offset="0" stop-color="{pal.centre}"/><stop offset="1" stop-color="{pal.edge}"/>'
        "</radialGradient>",
        f'<rect x="6" y="6" width="244" height="244" rx="40" fill="url(#bg)" '
        f'stroke="{pal.border}" stroke-width="6"/>'
        '<rect x="15" y="15" width="226" height="226" rx="32" fill="none" '
        'stroke="#ffffff" stroke-opacity="0.14" stroke-width="3"/>',
    )


def place_glyph(icons, ref, tint, gid, x, y, size, outline=True, opacity=1.0):
    body, unit = icons.get(ref)
    scale = size / unit
    if ref.startswith("gi:"):
        body = body.replace("currentColor", f"url(#{gid})")
        stroke = (
            f' stroke="#14100c" stroke-width="{3.2 / scale:.1f}" stroke-linejoin="round" '
            'paint-order="stroke"'
            if outline
            else ""
        )
        body = f"<g{stroke}>{body}</g>"
    return (
        f'<g transform="translate({x:.1f},{y:.1f}) scale({scale:.5f})" '
        f'opacity="{opacity}" filter="url(#shadow)">{body}</g>'
    )


def badge(icons, pic):
    if pic.badge == "-":
        return "", ""
    grad = glyph_gradient("badge", pic.badge_tint)
    art = (
        '<circle cx="204" cy="204" r="38" fill="#14100c" fill-opacity="0.78" '
        'stroke="#ffffff" stroke-opacity="0.55" stroke-width="3"/>'
        + place_glyph(icons, pic.badge, pic.badge_tint, "badge", 172, 172, 64)
    )
    return grad, art


def spikes_art(pic, count):
    """A riveted plate with three steel spikes on every outlet side."""
    steel = (
        '<linearGradient id="steel" x1="0" y1="0" x2="1" y2="0">'
        f'<stop offset="0" stop-color="{shade(pic.tint, 0.55)}"/>'
        f'<stop offset="0.5" stop-color="{shade(pic.tint, 1.15)}"/>'
        f'<stop offset="1" stop-color="{shade(pic.tint, 0.7)}"/></linearGradient>'
        '<linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#8d8f96"/><stop offset="1" stop-color="#4a4c53"/>'
        "</linearGradient>"
    )
    parts = []
    for side in SPIKE_SIDES[count]:
        spikes = "".join(
            f'<polygon points="176,{y - 17} 238,{y} 176,{y + 17}" fill="url(#steel)" '
            'stroke="#14100c" stroke-width="3" stroke-linejoin="round"/>'
            for y in (86, 128, 170)
        )
        parts.append(f'<g transform="rotate({SIDE_ANGLE[side]} 128 128)">{spikes}</g>')
    plate = (
        '<rect x="74" y="74" width="108" height="108" rx="14" fill="url(#plate)" '
        'stroke="#14100c" stroke-width="4"/>'
        + "".join(
            f'<circle cx="{cx}" cy="{cy}" r="7" fill="#c9ccd3" stroke="#14100c" stroke-width="2"/>'
            for cx in (92, 164)
            for cy in (92, 164)
        )
    )
    return steel, f'<g filter="url(#shadow)">{"".join(parts)}{plate}</g>'


def flames_art(icons, pic, count):
    """A metal burner with a flame coming out of every outlet side."""
    extra = glyph_gradient("glyph", pic.tint) + (
        '<linearGradient id="plate" x1="0" y1="0" x2="0" y2="1">'
        '<stop offset="0" stop-color="#9a9ca3"/><stop offset="1" stop-color="#45474e"/>'
        "</linearGradient>"
    )
    parts = []
    for side in FLAME_SIDES[count]:
        # The flame glyph points up; turning it by 90 makes it point right.
        flame = place_glyph(icons, pic.icon, pic.tint, "glyph", 93, 8, 70)
        nozzle = (
            '<rect x="158" y="104" width="26" height="48" rx="6" fill="url(#plate)" '
            'stroke="#14100c" stroke-width="3"/>'
        )
        parts.append(
            f'<g transform="rotate({SIDE_ANGLE[side]} 128 128)">{nozzle}'
            f'<g transform="rotate(90 128 128)">{flame}</g></g>'
        )
    body = (
        '<circle cx="128" cy="128" r="46" fill="url(#plate)" stroke="#14100c" stroke-width="4"/>'
        '<circle cx="128" cy="128" r="18" fill="#2a2b30" stroke="#ff9a3b" stroke-width="4"/>'
    )
    return extra, f'<g filter="url(#shadow)">{"".join(parts)}{body}</g>'


def icon_svg(icons, palettes, pic):
    size = ICON_SIZE
    extra, art = "", ""
    spikes = re.fullmatch(r"spikes(\d)", pic.look)
    flames = re.fullmatch(r"flames(\d)", pic.look)
    pal = palettes["hazard"] if (spikes or flames) else palettes.get(pic.look)
    if pal is None:
        raise KeyError(f"unknown look '{pic.look}'")
    if pic.look != "overlay":
        extra, art = backdrop(pal)
    if spikes:
        e, a = spikes_art(pic, int(spikes.group(1)))
    elif flames:
        e, a = flames_art(icons, pic, int(flames.group(1)))
    elif pic.look == "overlay":
        e = glyph_gradient("glyph", pic.tint)
        a = place_glyph(icons, pic.icon, pic.tint, "glyph", 4, 4, 248, outline=False, opacity=0.82)
    else:
        e = glyph_gradient("glyph", pic.tint) if pic.icon.startswith("gi:") else ""
        room = 168 if pic.badge != "-" else 196
        corner = (size - room) / 2
        a = place_glyph(icons, pic.icon, pic.tint, "glyph", corner, corner - 4, room)
    be, ba = badge(icons, pic)
    return svg(size, size, f"{art}{a}{ba}", defs_with_shadow(extra + e + be))


def banner_svg(icons, pic):
    top, bottom = pic.tint.split(",")
    w, h = BANNER_W, BANNER_H
    grad = (
        f'<linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">'
        f'<stop offset="0" stop-color="{top}"/><stop offset="1" stop-color="{bottom}"/>'
        "</linearGradient>"
        '<linearGradient id="shade" x1="0" y1="0" x2="1" y2="0">'
        '<stop offset="0" stop-color="#000" stop-opacity="0.45"/>'
        '<stop offset="0.6" stop-color="#000" stop-opacity="0"/></linearGradient>'
        + glyph_gradient("glyph", shade(top, 2.2))
    )
    # Scenery on the right; the left stays calm for the stage's name and score.
    big = place_glyph(icons, pic.icon, top, "glyph", w - 250, 10, 220, outline=False, opacity=0.8)
    small = place_glyph(icons, pic.icon, top, "glyph", w - 400, 90, 140, outline=False, opacity=0.4)
    body = (
        f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="28" fill="url(#sky)" '
        f'stroke="{shade(top, 1.6)}" stroke-width="6"/>'
        f"{small}{big}"
        f'<rect x="4" y="4" width="{w - 8}" height="{h - 8}" rx="28" fill="url(#shade)"/>'
    )
    return svg(w, h, body, defs_with_shadow(grad))


def output_path(name):
    if name.endswith("_iconpkg"):
        return ROOT / "assets/ResIcon" / f"{name}.png"
    return ROOT / "assets/ResSprite" / f"{name}.png"


def write_credits_list(pictures):
    """Lists the source icons in assets/CREDITS between its BEGIN/END icons lines."""
    used = {}
    for pic in pictures:
        for ref in (pic.icon, pic.badge):
            if ref != "-":
                used.setdefault(ref.split(":", 1)[0], set()).add(ref.split(":", 1)[1])
    titles = {"gi": "game-icons.net", "fe": "Fluent Emoji Flat"}
    lines = []
    for prefix in sorted(used):
        names = sorted(used[prefix])
        lines.append(f"  {titles[prefix]}:")
        row = "   "
        for name in names:
            if len(row) + len(name) + 2 > 94:
                lines.append(row)
                row = "   "
            row += f" {name},"
        lines.append(row.rstrip(","))
    credits = CREDITS.read_text(encoding="utf-8")
    begin, end = "# BEGIN icons\n", "# END icons\n"
    head, rest = credits.split(begin, 1)
    tail = rest.split(end, 1)[1]
    CREDITS.write_text(head + begin + "\n".join(lines) + "\n" + end + tail, encoding="utf-8")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--only", nargs="*", help="draw only these names")
    parser.add_argument("--sheet", type=Path, help="also write a contact sheet PNG here")
    args = parser.parse_args()

    require_rsvg()
    palettes, pictures, problems = read_table(TABLE)
    icons = IconSets()
    made = []
    for pic in pictures:
        if args.only and pic.name not in args.only:
            continue
        try:
            svg = banner_svg(icons, pic) if pic.look == "scene" else icon_svg(icons, palettes, pic)
        except (KeyError, ValueError) as err:
            problems.append(f"{TABLE.name}:{pic.line}: {pic.name}: {err}")
            continue
        out = output_path(pic.name)
        rasterise(svg, out)
        made.append(out)
    for problem in problems:
        print(problem, file=sys.stderr)
    if not args.only:
        write_credits_list(pictures)
    print(f"drew {len(made)} pictures")
    if args.sheet and made:
        contact_sheet(made, args.sheet, cols=8, cell=140, pad=6, ground="#808080")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
