"""EBU R128 loudness and true peak of a sound file, measured by ffmpeg's ebur128 filter.

The sound scripts set every shipped sound to these targets and tests/content/check_loudness.py
checks them, both through measure() so they always agree.
"""

import re
import shutil
import subprocess
from pathlib import Path

MUSIC_LUFS = -18.0
EFFECT_LUFS = -16.0
# Integrated loudness may miss its target by this many LU.
TOLERANCE_LU = 1.0
# True peaks must stay below this.
MAX_TRUE_PEAK_DBTP = -1.0
# The filter gates in 400 ms blocks; shorter effects are measured followed by silence up to one
# block, as the ear hears a short sound alone.
BLOCK_SECONDS = 0.4


class LoudnessError(Exception):
    pass


def ffmpeg():
    tool = shutil.which("ffmpeg")
    if not tool:
        raise LoudnessError("ffmpeg not found: install the Debian package ffmpeg")
    return tool


def measure(path):
    """(integrated LUFS, true peak dBTP) of the sound file at `path`."""
    result = subprocess.run(
        [ffmpeg(), "-hide_banner", "-nostats", "-i", str(path), "-af",
         f"apad=whole_dur={BLOCK_SECONDS},ebur128=peak=true", "-f", "null", "-"],
        capture_output=True, text=True)
    if result.returncode != 0:
        raise LoudnessError(f"{path}: ffmpeg cannot read it: {result.stderr.strip()[-300:]}")
    summary = result.stderr[result.stderr.rfind("Summary:"):]
    integrated = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary)
    peak = re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    if not integrated or not peak:
        raise LoudnessError(f"{path}: no loudness summary from ffmpeg")
    return float(integrated.group(1)), float(peak.group(1))


def level(wav, ogg, target, work, encode, ceiling=0.71):
    """Encodes `wav` into `ogg` (with `encode(wav, ogg)`) at `target` LUFS: a gain, and a
    limiter that keeps true peaks under the ceiling with room for the encoder's overshoot. A few
    rounds, each measured on the encoded file as it ships. Gives (LUFS, dBTP)."""
    gain = 0.0
    levelled = Path(work) / (Path(wav).stem + ".level.wav")
    for _ in range(8):
        subprocess.run([ffmpeg(), "-hide_banner", "-loglevel", "error", "-y", "-i", str(wav),
                        "-af",
                        f"volume={gain:.2f}dB,alimiter=limit={ceiling:.3f}:attack=1:release=40:level=0",
                        "-fflags", "+bitexact", "-flags:a", "+bitexact", "-c:a", "pcm_s16le",
                        str(levelled)], check=True)
        encode(levelled, ogg)
        lufs, peak = measure(ogg)
        if abs(lufs - target) <= 0.3 and peak < MAX_TRUE_PEAK_DBTP:
            break
        gain += target - lufs
        if peak >= MAX_TRUE_PEAK_DBTP - 0.3:
            ceiling *= 0.89
    return lufs, peak
