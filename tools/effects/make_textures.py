#!/usr/bin/env python3
"""Draws the battle effect textures as SVG and rasterises them with rsvg-convert.

Writes assets/ResEffect/fx_*.png. Most shapes are white with soft alpha so one texture serves
every tint (the templates colour them); the coin, the gem, the flame, the arrow and the spike
carry their own colours. The same script gives the same bytes on every run.
Usage: make_textures.py [--only NAME ...] [--out FOLDER]
"""

import argparse
import math
import sys
from pathlib import Path

# The SVG helpers live with the art scripts; no __pycache__ is left in the repository.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "art"))
from svgtools import blur, linear, radial, rasterise, require_rsvg, svg  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "ResEffect"


def pts(points):
    return " ".join(f"{x:.2f},{y:.2f}" for x, y in points)


def star_points(cx, cy, spikes, outer, inner, turn=0.0):
    out = []
    for i in range(spikes * 2):
        r = outer if i % 2 == 0 else inner
        a = turn + math.pi * i / spikes - math.pi / 2
        out.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return out


def slash():
    # A crescent swept from lower left to upper right, thickest in the middle.
    outer, inner = [], []
    for i in range(41):
        t = i / 40
        a = math.radians(200 + 140 * t)
        thick = 14 * math.sin(math.pi * t) + 0.5
        outer.append((64 + 54 * math.cos(a), 78 + 54 * math.sin(a)))
        inner.append((64 + (54 - thick) * math.cos(a), 78 + (54 - thick) * 0.82 * math.sin(a)))
    shape = pts(outer + inner[::-1])
    defs = blur("b", 3) + linear(
        "g", [(0, "#ffffff", 0), (0.5, "#ffffff", 1), (1, "#ffffff", 0.2)], x2=1, y2=0
    )
    body = (
        f'<polygon points="{shape}" fill="url(#g)" filter="url(#b)" opacity="0.8"/>'
        f'<polygon points="{shape}" fill="url(#g)"/>'
    )
    return svg(128, 128, body, defs)


def burst():
    defs = blur("b", 2.5) + radial(
        "g", [(0, "#ffffff", 1), (0.45, "#ffffff", 0.9), (1, "#ffffff", 0)]
    )
    big = pts(star_points(64, 64, 8, 60, 18))
    small = pts(star_points(64, 64, 8, 40, 14, math.pi / 8))
    body = (
        f'<polygon points="{big}" fill="url(#g)" filter="url(#b)"/>'
        f'<polygon points="{small}" fill="#ffffff" opacity="0.85" filter="url(#b)"/>'
        f'<circle cx="64" cy="64" r="14" fill="#ffffff"/>'
    )
    return svg(128, 128, body, defs)


def ring():
    defs = blur("b", 2)
    body = (
        '<circle cx="64" cy="64" r="54" fill="none" stroke="#ffffff" stroke-width="9" '
        'opacity="0.6" filter="url(#b)"/>'
        '<circle cx="64" cy="64" r="54" fill="none" stroke="#ffffff" stroke-width="4"/>'
    )
    return svg(128, 128, body, defs)


def sparkle():
    defs = blur("b", 2) + radial("g", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)])
    shape = pts(star_points(32, 32, 4, 30, 5))
    body = (
        '<circle cx="32" cy="32" r="16" fill="url(#g)"/>'
        f'<polygon points="{shape}" fill="#ffffff" filter="url(#b)"/>'
        f'<polygon points="{shape}" fill="#ffffff"/>'
    )
    return svg(64, 64, body, defs)


def smoke():
    defs = blur("b", 4) + radial(
        "g", [(0, "#ffffff", 0.95), (0.6, "#e8e8e8", 0.7), (1, "#d0d0d0", 0)]
    )
    puffs = [(32, 36, 18), (20, 30, 12), (44, 28, 13), (30, 22, 12), (42, 40, 11)]
    body = "".join(
        f'<circle cx="{x}" cy="{y}" r="{r}" fill="url(#g)" filter="url(#b)"/>' for x, y, r in puffs
    )
    return svg(64, 64, body, defs)


def flame():
    defs = (
        blur("b", 2)
        + linear(
            "g",
            [(0, "#ff2a00", 0), (0.35, "#ff5a10", 0.9), (0.7, "#ffb020", 1), (1, "#fff4c0", 1)],
        )
        + linear("c", [(0, "#fff7d0", 0), (1, "#ffffff", 1)])
    )
    outer = "M32 4 C40 26 58 40 54 64 C51 84 40 92 32 92 C24 92 13 84 10 64 C6 42 24 32 32 4 Z"
    core = "M32 40 C37 54 46 62 43 74 C41 84 36 88 32 88 C28 88 23 84 21 74 C18 62 28 54 32 40 Z"
    body = (
        f'<path d="{outer}" fill="url(#g)" filter="url(#b)"/>'
        f'<path d="{core}" fill="url(#c)" filter="url(#b)"/>'
    )
    return svg(64, 96, body, defs)


def drop():
    defs = blur("b", 1) + radial("g", [(0, "#ffffff", 1), (1, "#ffffff", 0.55)])
    shape = "M16 3 C21 16 28 24 28 32 C28 40 22 45 16 45 C10 45 4 40 4 32 C4 24 11 16 16 3 Z"
    body = (
        f'<path d="{shape}" fill="url(#g)" filter="url(#b)"/>'
        '<ellipse cx="11" cy="31" rx="3" ry="6" fill="#ffffff"/>'
    )
    return svg(32, 48, body, defs)


def bubble():
    defs = radial("g", [(0, "#ffffff", 0.1), (0.75, "#ffffff", 0.35), (1, "#ffffff", 0.9)])
    body = (
        '<circle cx="24" cy="24" r="20" fill="url(#g)" stroke="#ffffff" stroke-width="2.5"/>'
        '<ellipse cx="17" cy="16" rx="5" ry="3.5" fill="#ffffff" transform="rotate(-35 17 16)"/>'
    )
    return svg(48, 48, body, defs)


def shard():
    defs = blur("b", 1.2) + linear(
        "g", [(0, "#ffffff", 1), (0.5, "#e6f4ff", 0.95), (1, "#b8dcff", 0.85)], x2=1, y2=0
    )
    outer = pts([(16, 2), (28, 24), (16, 62), (4, 24)])
    facet = pts([(16, 2), (28, 24), (16, 34)])
    body = (
        f'<polygon points="{outer}" fill="url(#g)" filter="url(#b)"/>'
        f'<polygon points="{outer}" fill="url(#g)"/>'
        f'<polygon points="{facet}" fill="#ffffff" opacity="0.8"/>'
    )
    return svg(32, 64, body, defs)


def coin():
    defs = radial("g", [(0, "#fff3a0", 1), (0.7, "#ffc400", 1), (1, "#d08a00", 1)])
    star = pts(star_points(32, 32, 5, 12, 5))
    body = (
        '<circle cx="32" cy="32" r="29" fill="#a86a00"/>'
        '<circle cx="32" cy="31" r="27" fill="url(#g)"/>'
        '<circle cx="32" cy="31" r="20" fill="none" stroke="#c88400" stroke-width="2.5"/>'
        f'<polygon points="{star}" fill="#fff8d0" stroke="#c88400" stroke-width="1.5"/>'
        '<ellipse cx="22" cy="18" rx="7" ry="3.5" fill="#ffffff" opacity="0.8" '
        'transform="rotate(-30 22 18)"/>'
    )
    return svg(64, 64, body, defs)


def gem():
    outline = pts([(14, 20), (24, 8), (40, 8), (50, 20), (32, 58)])
    body = (
        f'<polygon points="{outline}" fill="#7a0014"/>'
        f'<polygon points="{pts([(17, 21), (26, 11), (38, 11), (47, 21), (32, 54)])}" '
        'fill="#e0142e"/>'
        f'<polygon points="{pts([(17, 21), (47, 21), (32, 54)])}" fill="#b0001c"/>'
        f'<polygon points="{pts([(26, 11), (38, 11), (42, 21), (22, 21)])}" fill="#ff6a7a"/>'
        f'<polygon points="{pts([(22, 21), (42, 21), (32, 46)])}" fill="#ff3048"/>'
        f'<polygon points="{pts([(27, 13), (33, 13), (29, 19)])}" fill="#ffffff" opacity="0.9"/>'
    )
    return svg(64, 64, body)


def glow():
    defs = radial(
        "g",
        [(0, "#ffffff", 1), (0.25, "#ffffff", 0.75), (0.6, "#ffffff", 0.25), (1, "#ffffff", 0)],
    )
    return svg(128, 128, '<circle cx="64" cy="64" r="64" fill="url(#g)"/>', defs)


def swirl():
    defs = blur("b", 2.5) + radial("g", [(0, "#ffffff", 0.9), (1, "#ffffff", 0)])
    arms = []
    for arm in range(3):
        points = []
        for i in range(60):
            t = i / 59
            a = arm * 2 * math.pi / 3 + t * 2.6 * math.pi
            r = 6 + 52 * t
            points.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
        d = "M" + " L".join(f"{x:.2f} {y:.2f}" for x, y in points)
        arms.append(
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="7" '
            'stroke-linecap="round" opacity="0.8" filter="url(#b)"/>'
            f'<path d="{d}" fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"/>'
        )
    body = '<circle cx="64" cy="64" r="30" fill="url(#g)"/>' + "".join(arms)
    return svg(128, 128, body, defs)


def streak():
    defs = blur("b", 2) + linear(
        "g", [(0, "#ffffff", 0), (0.75, "#ffffff", 0.8), (1, "#ffffff", 1)], x2=1, y2=0
    )
    body = (
        f'<polygon points="{pts([(2, 16), (110, 8), (126, 16), (110, 24)])}" fill="url(#g)" '
        'filter="url(#b)"/>'
        f'<polygon points="{pts([(20, 16), (112, 12), (124, 16), (112, 20)])}" fill="url(#g)"/>'
    )
    return svg(128, 32, body, defs)


def arrow():
    defs = linear("w", [(0, "#6a3e1a", 1), (1, "#b07a40", 1)], x2=1, y2=0)
    body = (
        '<rect x="14" y="14" width="88" height="4" rx="2" fill="url(#w)"/>'
        f'<polygon points="{pts([(100, 8), (126, 16), (100, 24), (106, 16)])}" fill="#dfe6ee" '
        'stroke="#5a6470" stroke-width="1.5"/>'
        f'<polygon points="{pts([(4, 6), (22, 14), (16, 16), (2, 12)])}" fill="#e04030"/>'
        f'<polygon points="{pts([(4, 26), (22, 18), (16, 16), (2, 20)])}" fill="#e04030"/>'
    )
    return svg(128, 32, body, defs)


def cross():
    defs = blur("b", 2)
    shape = "M24 6 H40 V24 H58 V40 H40 V58 H24 V40 H6 V24 H24 Z"
    body = (
        f'<path d="{shape}" fill="#ffffff" opacity="0.7" filter="url(#b)"/>'
        f'<path d="{shape}" fill="#ffffff" stroke="#ffffff" stroke-width="2" '
        'stroke-linejoin="round"/>'
    )
    return svg(64, 64, body, defs)


def spike():
    defs = linear("g", [(0, "#5a6068", 1), (0.45, "#f4f8ff", 1), (1, "#70767e", 1)], x2=1, y2=0)
    body = (
        f'<polygon points="{pts([(24, 2), (44, 94), (4, 94)])}" fill="url(#g)" '
        'stroke="#30343a" stroke-width="2" stroke-linejoin="round"/>'
        f'<polygon points="{pts([(24, 2), (28, 94), (24, 94)])}" fill="#ffffff" opacity="0.6"/>'
    )
    return svg(48, 96, body, defs)


def crack():
    defs = blur("b", 1.5)
    lines = []
    for i, (turn, length) in enumerate(
        [(0, 58), (52, 44), (98, 56), (150, 40), (196, 58), (240, 46), (292, 54), (330, 38)]
    ):
        a = math.radians(turn)
        mid = (64 + length * 0.5 * math.cos(a + 0.25), 64 + length * 0.5 * math.sin(a + 0.25))
        end = (64 + length * math.cos(a), 64 + length * math.sin(a))
        width = 5 if i % 2 == 0 else 3.5
        lines.append(
            f'<polyline points="{pts([(64, 64), mid, end])}" fill="none" stroke="#ffffff" '
            f'stroke-width="{width}" stroke-linecap="round" stroke-linejoin="round"/>'
        )
    joined = "".join(lines)
    body = f'<g opacity="0.6" filter="url(#b)">{joined}</g>{joined}'
    return svg(128, 128, body, defs)


def fireball():
    defs = (
        blur("b", 3)
        + linear("t", [(0, "#ff3000", 0), (0.6, "#ff8a10", 0.85), (1, "#ffe080", 1)], x2=1, y2=0)
        + radial("c", [(0, "#ffffff", 1), (0.5, "#ffe890", 1), (1, "#ff9a20", 0)])
    )
    tail = "M4 32 C40 18 70 14 100 18 C112 20 112 44 100 46 C70 50 40 46 4 32 Z"
    body = (
        f'<path d="{tail}" fill="url(#t)" filter="url(#b)"/>'
        '<circle cx="98" cy="32" r="26" fill="url(#c)"/>'
        '<circle cx="100" cy="32" r="14" fill="#fffbe8"/>'
    )
    return svg(128, 64, body, defs)


def sheep():
    wool = [(30, 46, 16), (48, 40, 17), (66, 46, 15), (40, 58, 15), (60, 60, 14), (50, 50, 16)]
    body = (
        '<rect x="34" y="66" width="7" height="22" rx="3" fill="#3a3030"/>'
        '<rect x="58" y="66" width="7" height="22" rx="3" fill="#3a3030"/>'
        + "".join(
            f'<circle cx="{x}" cy="{y}" r="{r}" fill="#fbf8f2" stroke="#cfc6b8" stroke-width="2"/>'
            for x, y, r in wool
        )
        + "".join(f'<circle cx="{x}" cy="{y}" r="{r - 3}" fill="#fbf8f2"/>' for x, y, r in wool)
        + '<ellipse cx="80" cy="40" rx="11" ry="13" fill="#3a3030"/>'
        '<ellipse cx="72" cy="30" rx="6" ry="3" fill="#3a3030" transform="rotate(-30 72 30)"/>'
        '<circle cx="84" cy="37" r="2.5" fill="#ffffff"/>'
    )
    return svg(96, 96, body)


def chevron():
    defs = blur("b", 2)
    shape = pts([(32, 4), (60, 34), (46, 34), (32, 20), (18, 34), (4, 34)])
    lower = pts([(32, 26), (60, 56), (46, 56), (32, 42), (18, 56), (4, 56)])
    body = (
        f'<g filter="url(#b)" opacity="0.7"><polygon points="{shape}" fill="#ffffff"/>'
        f'<polygon points="{lower}" fill="#ffffff"/></g>'
        f'<polygon points="{shape}" fill="#ffffff"/>'
        f'<polygon points="{lower}" fill="#ffffff" opacity="0.7"/>'
    )
    return svg(64, 64, body, defs)


def sword():
    defs = linear("g", [(0, "#9aa6b4", 1), (0.5, "#ffffff", 1), (1, "#8a96a4", 1)], x2=1, y2=0)
    body = (
        f'<polygon points="{pts([(32, 4), (39, 16), (38, 88), (26, 88), (25, 16)])}" '
        'fill="url(#g)" stroke="#4a5260" stroke-width="2"/>'
        '<rect x="12" y="86" width="40" height="8" rx="3" fill="#e0a020" stroke="#6a4a10" '
        'stroke-width="2"/>'
        '<rect x="28" y="94" width="8" height="22" rx="2" fill="#7a4a20"/>'
        '<circle cx="32" cy="120" r="5" fill="#e0a020"/>'
    )
    return svg(64, 128, body, defs)


TEXTURES = {
    "fx_slash": slash,
    "fx_burst": burst,
    "fx_ring": ring,
    "fx_sparkle": sparkle,
    "fx_smoke": smoke,
    "fx_flame": flame,
    "fx_drop": drop,
    "fx_bubble": bubble,
    "fx_shard": shard,
    "fx_coin": coin,
    "fx_gem": gem,
    "fx_glow": glow,
    "fx_swirl": swirl,
    "fx_streak": streak,
    "fx_arrow": arrow,
    "fx_cross": cross,
    "fx_spike": spike,
    "fx_crack": crack,
    "fx_fireball": fireball,
    "fx_sheep": sheep,
    "fx_chevron": chevron,
    "fx_sword": sword,
}


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--only", nargs="+", metavar="NAME", help="draw only these textures")
    parser.add_argument("--out", type=Path, default=OUT, help="output folder")
    args = parser.parse_args(argv)
    require_rsvg()
    names = args.only or sorted(TEXTURES)
    unknown = [name for name in names if name not in TEXTURES]
    if unknown:
        sys.exit("unknown texture: " + ", ".join(unknown))
    args.out.mkdir(parents=True, exist_ok=True)
    for name in names:
        rasterise(TEXTURES[name](), args.out / f"{name}.png")
    print(f"{len(names)} textures in {args.out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
