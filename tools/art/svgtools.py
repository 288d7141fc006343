"""SVG building blocks and the rsvg-convert step shared by the art and effect scripts.

Each helper returns SVG text; the scripts join it and hand it to rasterise().
"""

import base64
import math
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def svg(width, height, body, defs=""):
    return (
        f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
        f'viewBox="0 0 {width} {height}"><defs>{defs}</defs>{body}</svg>'
    )


def _stops(stops):
    return "".join(
        f'<stop offset="{o}" stop-color="{c}" stop-opacity="{a}"/>' for o, c, a in stops
    )


def linear(gid, stops, x1=0, y1=0, x2=0, y2=1):
    """A gradient over (offset, colour, opacity) stops, top to bottom unless told."""
    return (
        f'<linearGradient id="{gid}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}">{_stops(stops)}'
        "</linearGradient>"
    )


def radial(gid, stops, cx=0.5, cy=0.5, r=0.5):
    return f'<radialGradient id="{gid}" cx="{cx}" cy="{cy}" r="{r}">{_stops(stops)}</radialGradient>'


def blur(fid, amount):
    return (
        f'<filter id="{fid}" x="-50%" y="-50%" width="200%" height="200%">'
        f'<feGaussianBlur stdDeviation="{amount}"/></filter>'
    )


def require_rsvg():
    if not shutil.which("rsvg-convert"):
        sys.exit("rsvg-convert not found: install the Debian package librsvg2-bin")


def rasterise(svg_text, out):
    out = Path(out)
    out.parent.mkdir(parents=True, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".svg", delete=False, encoding="utf-8") as tmp:
        tmp.write(svg_text)
    try:
        subprocess.run(["rsvg-convert", "-o", str(out), tmp.name], check=True)
    finally:
        Path(tmp.name).unlink()


def contact_sheet(paths, out, cols, cell, pad, ground):
    """Tiles the pictures on a plain ground so a person can look them over."""
    rows = math.ceil(len(paths) / cols)
    tiles = []
    for i, path in enumerate(paths):
        data = base64.b64encode(Path(path).read_bytes()).decode("ascii")
        x, y = (i % cols) * cell + pad, (i // cols) * cell + pad
        tiles.append(
            f'<image x="{x}" y="{y}" width="{cell - 2 * pad}" height="{cell - 2 * pad}" '
            f'preserveAspectRatio="xMidYMid meet" href="data:image/png;base64,{data}"/>'
        )
    ground_rect = f'<rect width="100%" height="100%" fill="{ground}"/>'
    rasterise(svg(cols * cell, rows * cell, ground_rect + "".join(tiles)), out)
