#!/usr/bin/env python3
"""Synthesises every sound effect of effects.py into assets/ResSound/NAME.ogg, with the extra
takes game/resources/SoundVariants.h lists, each set to the effects' loudness target.

Run from anywhere: python3 tools/sound/make_sfx.py [--only NAME ...] [--wav FOLDER]
Needs oggenc (vorbis-tools) and ffmpeg. The same recipes always give the same files.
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
import loudness  # noqa: E402
import synth  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
HEROES = ROOT / "content/tables/heroes.txt"
OUT = ROOT / "assets/ResSound"
TAKES = ROOT / "game/resources/SoundVariants.h"
# Take 2 a little lower and longer, take 3 a little higher and shorter: (pitch, length).
TAKE_CHANGES = {2: (0.93, 1.12), 3: (1.07, 0.9)}
FREQUENCY_KEYS = ("freq", "to")
BAND_KEYS = ("lowpass", "bandpass")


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
    for name, count in takes().items():
        if name not in recipes:
            sys.exit(f"{TAKES.name}: {name} has takes but no recipe in effects.py")
        if count > 1 + len(TAKE_CHANGES):
            sys.exit(f"{TAKES.name}: {name} asks for {count} takes; TAKE_CHANGES makes at most "
                     f"{1 + len(TAKE_CHANGES)}")
        for take in range(2, count + 1):
            recipes[f"{name[:-len('_soundpkg')]}_{take}_soundpkg"] = vary(recipes[name], take)
    return recipes


def takes():
    """{name: number of takes} as the audio player knows them."""
    text = TAKES.read_text(encoding="utf-8")
    return {m[0]: int(m[1]) for m in re.findall(r'\{"(\w+_soundpkg)",\s*(\d+)\}', text)}


def vary(recipe, take):
    """The recipe played again by another hand: retuned, its envelopes stretched."""
    pitch, length = TAKE_CHANGES[take]
    out = []
    for layer in recipe:
        layer = dict(layer)
        for key in FREQUENCY_KEYS:
            if key in layer:
                layer[key] *= pitch
        for key in BAND_KEYS:
            if key in layer:
                layer[key] = tuple(f * pitch for f in layer[key])
        for key in ("decay", "attack"):
            if layer.get(key):
                layer[key] *= length
        out.append(layer)
    return out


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
    if not shutil.which("ffmpeg"):
        sys.exit("ffmpeg not found: install the Debian package ffmpeg")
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
            lufs, peak = loudness.level(wav, OUT / f"{name}.ogg", loudness.EFFECT_LUFS, Path(tmp),
                                         encode)
            made += 1
            print(f"{name}: {len(samples) / synth.RATE:.2f} s, {lufs:.1f} LUFS, {peak:.1f} dBTP")
    print(f"made {made} sounds")


if __name__ == "__main__":
    main()
