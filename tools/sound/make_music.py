#!/usr/bin/env python3
"""Composes the music pieces of songs.py as MIDI, renders them with fluidsynth and a General
MIDI soundfont, and encodes one seamless pass of each into assets/ResSound/NAME.ogg at the music
loudness target.

Run from anywhere: python3 tools/sound/make_music.py [--only NAME ...] [--keep FOLDER]
Needs fluidsynth, fluid-soundfont-gm, oggenc (vorbis-tools) and ffmpeg.
"""

import argparse
import array
import shutil
import subprocess
import sys
import tempfile
import wave
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import loudness  # noqa: E402
import midi  # noqa: E402
import songs  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "assets/ResSound"
SOUNDFONT = Path("/usr/share/sounds/sf2/FluidR3_GM.sf2")
RATE = 44100
# The end of the pass fades into the end of the pass before, which runs on into the start.
CROSSFADE_SECONDS = 0.05


def write_midi(path, song, make_tracks, fill_pass):
    """The loop twice, then silence for the last notes and the reverb to die away."""
    tracks = make_tracks()
    beats = 4 * song["bars"]
    fill_pass(tracks, 0)
    fill_pass(tracks, beats)
    midi.write(path, song["bpm"], tracks)
    return beats * 60 / song["bpm"]


def cut_loop(rendered, out, seconds):
    """Keeps the second pass, which starts with the first pass's ringing tail, exactly what the
    ear hears when the loop wraps at its bar line. Its last moments cross-fade into the last
    moments of the first pass: those run on sample for sample into the start of the second,
    so the wrap has no step and no click."""
    with wave.open(str(rendered), "rb") as src:
        channels, width = src.getnchannels(), src.getsampwidth()
        if width != 2:
            sys.exit(f"{rendered}: expected 16-bit samples from fluidsynth")
        samples = array.array("h", src.readframes(src.getnframes()))
    length = round(seconds * RATE)
    fade = round(CROSSFADE_SECONDS * RATE)
    first_end = length * channels
    loop = array.array("h", samples[first_end:2 * first_end])
    for i in range(fade):
        w = (i + 0.5) / fade
        for c in range(channels):
            at = (length - fade + i) * channels + c
            loop[at] = round(loop[at] * (1 - w) + samples[at] * w)
    with wave.open(str(out), "wb") as dst:
        dst.setnchannels(channels)
        dst.setsampwidth(2)
        dst.setframerate(RATE)
        dst.writeframes(loop.tobytes())


def encode(wav, ogg):
    # Quality 0 (about 64 kbit/s) is plenty for background music on a phone speaker; a fixed
    # stream serial keeps the output byte for byte the same on every run.
    subprocess.run(["oggenc", "--quiet", "-q", "0", "--serial", "1", "-o", str(ogg), str(wav)],
                   check=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--only", nargs="*", help="make only these names")
    parser.add_argument("--keep", type=Path, help="also keep the MIDI and WAV files here")
    args = parser.parse_args()
    for tool in ("fluidsynth", "oggenc", "ffmpeg"):
        if not shutil.which(tool):
            sys.exit(f"{tool} not found: install fluidsynth, vorbis-tools and ffmpeg")
    if not SOUNDFONT.exists():
        sys.exit(f"{SOUNDFONT} not found: install the Debian package fluid-soundfont-gm")
    OUT.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        work = args.keep or Path(tmp)
        work.mkdir(parents=True, exist_ok=True)
        for name, (song, make_tracks, fill_pass) in songs.SONGS.items():
            if args.only and name not in args.only:
                continue
            mid, raw, loop = (work / f"{name}{ext}" for ext in (".mid", ".raw.wav", ".wav"))
            seconds = write_midi(mid, song, make_tracks, fill_pass)
            subprocess.run(["fluidsynth", "-ni", "-q", "-g", "0.5", "-r", str(RATE),
                            "-F", str(raw), str(SOUNDFONT), str(mid)], check=True,
                           stdout=subprocess.DEVNULL)
            cut_loop(raw, loop, seconds)
            lufs, peak = loudness.level(loop, OUT / f"{name}.ogg", loudness.MUSIC_LUFS, work,
                                        encode, limit=False)
            if peak >= loudness.MAX_TRUE_PEAK_DBTP:
                sys.exit(f"{name}: true peak {peak:.1f} dBTP at {lufs:.1f} LUFS; the piece has "
                         "too little headroom for its loudness target")
            size = (OUT / f"{name}.ogg").stat().st_size
            print(f"{name}: {seconds:.1f} s loop, {size // 1024} KiB, {lufs:.1f} LUFS, "
                  f"{peak:.1f} dBTP")


if __name__ == "__main__":
    main()
