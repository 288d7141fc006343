#!/usr/bin/env python3
"""Synthesises every sound effect of effects.py into assets/ResSound/NAME.ogg.

Run from anywhere: python3 tools/sound/make_sfx.py [--only NAME ...] [--wav FOLDER]
Needs oggenc (vorbis-tools). The same recipes always give the same files.
"""

import argparse
import re
import shutil
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import effects  # noqa: E402
import synth  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
HEROES = ROOT / "content/tables/heroes.txt"
OUT = ROOT / "assets/ResSound"


def hero_ids():
    text = HEROES.read_text(encoding="utf-8")
    return [int(m) for m in re.findall(r"^\[(\d+)\]", text, flags=re.MULTILINE)]


def all_recipes():
    recipes = dict(effects.EFFECTS)
    missing = [h for h in hero_ids() if h not in effects.HERO_HITS]
    if missing:
        sys.exit(f"{HEROES.name}: heroes {missing} have no hit sound in effects.HERO_HITS")
    for hero, recipe in effects.HERO_HITS.items():
        recipes[f"h{hero}_soundpkg"] = recipe
    return recipes


def encode(wav, ogg):
    # A fixed stream serial keeps the output byte for byte the same on every run.
    subprocess.run(["oggenc", "--quiet", "-q", "3", "--serial", "1", "-o", str(ogg), str(wav)],
                   check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--only", nargs="*", help="make only these names")
    parser.add_argument("--wav", type=Path, help="also keep the WAV files in this folder")
    args = parser.parse_args()
    if not shutil.which("oggenc"):
        sys.exit("oggenc not found: install the Debian package vorbis-tools")
    OUT.mkdir(parents=True, exist_ok=True)
    made = 0
    with tempfile.TemporaryDirectory() as tmp:
        for name, recipe in all_recipes().items():
            if args.only and name not in args.only:
                continue
            samples = synth.render(recipe, seed=zlib.crc32(name.encode()))
            wav = (args.wav or Path(tmp)) / f"{name}.wav"
            wav.parent.mkdir(parents=True, exist_ok=True)
            synth.write_wav(wav, samples)
            encode(wav, OUT / f"{name}.ogg")
            made += 1
            print(f"{name}: {len(samples) / synth.RATE:.2f} s")
    print(f"made {made} sounds")


if __name__ == "__main__":
    main()
