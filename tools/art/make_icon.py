#!/usr/bin/env python3
"""Draws the game's application icon (own drawing, no icon sets) and writes the hicolor set.

Writes assets/icons/hicolor/scalable/apps/tencards.svg and one PNG per size in
assets/icons/hicolor/NxN/apps/tencards.png; the window uses the same PNGs.
Needs rsvg-convert (librsvg2-bin); run from anywhere.
"""

import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from svgtools import linear, rasterise, require_rsvg, svg  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets" / "icons" / "hicolor"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)
NAME = "tencards"


def card(x, y, angle, fill, stroke):
    # A card 96 wide and 136 high, turned about its bottom centre.
    return (
        f'<g transform="rotate({angle} {x + 48} {y + 136})">'
        f'<rect x="{x}" y="{y}" width="96" height="136" rx="12" fill="{fill}" '
        f'stroke="{stroke}" stroke-width="6"/></g>'
    )


def icon_svg():
    defs = (
        linear("ground", [(0, "#3b3550", 1), (1, "#1b1826", 1)])
        + linear("face", [(0, "#fff6df", 1), (1, "#e8d2a0", 1)])
        + linear("back", [(0, "#6d3a8c", 1), (1, "#3e1f57", 1)])
        + linear("gold", [(0, "#ffe27a", 1), (1, "#d89a1c", 1)])
    )
    # Rounded stone ground, two card backs fanned behind a face card bearing a gold gem.
    body = (
        '<rect x="8" y="8" width="240" height="240" rx="48" fill="url(#ground)" '
        'stroke="#c9a24a" stroke-width="8"/>'
        + card(64, 52, -22, "url(#back)", "#c9a24a")
        + card(96, 52, 22, "url(#back)", "#c9a24a")
        + card(80, 60, 0, "url(#face)", "#8a6420")
        + '<path d="M128 92 L156 128 L128 164 L100 128 Z" fill="url(#gold)" '
        'stroke="#7a4e0c" stroke-width="5" stroke-linejoin="round"/>'
        + '<path d="M128 104 L142 128 L128 152" fill="none" stroke="#fff4c0" '
        'stroke-width="5" stroke-linecap="round" stroke-linejoin="round" opacity="0.8"/>'
    )
    return svg(256, 256, body, defs)


def main():
    require_rsvg()
    text = icon_svg()
    scalable = OUT / "scalable" / "apps" / f"{NAME}.svg"
    scalable.parent.mkdir(parents=True, exist_ok=True)
    scalable.write_text(text + "\n", encoding="utf-8")
    for size in SIZES:
        sized = text.replace('width="256" height="256"', f'width="{size}" height="{size}"', 1)
        rasterise(sized, OUT / f"{size}x{size}" / "apps" / f"{NAME}.png")
    print(f"wrote {len(SIZES)} PNG sizes and the SVG under {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
