"""EBU R128 loudness and true peak of a sound file, measured by ffmpeg's ebur128 filter, and
the samples where a music loop wraps.

The sound scripts set every shipped sound to these targets and tests/content/check_sounds.py
checks them, both through measure() so they always agree.
"""

import array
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
# Music plays this long at least before it repeats.
MIN_MUSIC_SECONDS = 150.0
# A loop's wrap may bend the wave at most this many times as sharply as the sharpest bend in the
# 50 ms either side: the encoder leaves a little error at both ends of a file, a gap or a step
# is much more.
MAX_SEAM_BEND = 2.0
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
    """(integrated LUFS, true peak dBTP, seconds) of the sound file at `path`."""
    result = subprocess.run(
        [ffmpeg(), "-hide_banner", "-nostats", "-i", str(path), "-af",
         f"apad=whole_dur={BLOCK_SECONDS},ebur128=peak=true", "-f", "null", "-"],
        capture_output=True, text=True)
    if result.returncode != 0:
        raise LoudnessError(f"{path}: ffmpeg cannot read it: {result.stderr.strip()[-300:]}")
    summary = result.stderr[result.stderr.rfind("Summary:"):]
    integrated = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary)
    peak = re.search(r"Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    duration = re.search(r"Duration: (\d+):(\d+):([\d.]+)", result.stderr)
    if not integrated or not peak or not duration:
        raise LoudnessError(f"{path}: no loudness summary from ffmpeg")
    hours, minutes, seconds = duration.groups()
    return (float(integrated.group(1)), float(peak.group(1)),
            3600 * int(hours) + 60 * int(minutes) + float(seconds))


def ends(path, seconds=0.05):
    """The last and the first `seconds` of the file's left channel as 16-bit samples, decoded as
    the game decodes it: where a loop wraps."""
    def decode(*where):
        result = subprocess.run(
            [ffmpeg(), "-hide_banner", "-loglevel", "error", *where, "-i", str(path),
             "-t", str(seconds), "-ac", "1", "-af", "pan=mono|c0=c0", "-f", "s16le", "-"],
            capture_output=True)
        if result.returncode != 0:
            raise LoudnessError(f"{path}: ffmpeg cannot read it: {result.stderr.decode()[-300:]}")
        return array.array("h", result.stdout[: len(result.stdout) // 2 * 2])
    return decode("-sseof", f"-{seconds}"), decode()


def seam_bend(tail, head):
    """How sharply the wave bends where `tail` wraps into `head`, against the sharpest bend
    (second difference) within either: 1 is as sharp as the music itself gets."""
    def bends(a):
        return [abs(a[i + 1] - 2 * a[i] + a[i - 1]) for i in range(1, len(a) - 1)]
    inside = max(bends(tail) + bends(head) + [1])
    wrap = max(abs(head[0] - 2 * tail[-1] + tail[-2]), abs(head[1] - 2 * head[0] + tail[-1]))
    return wrap / inside


def level(wav, ogg, target, work, encode, ceiling=0.71, limit=True):
    """Encodes `wav` into `ogg` (with `encode(wav, ogg)`) at `target` LUFS: a gain, and with
    `limit` a limiter that keeps true peaks under the ceiling with room for the encoder's
    overshoot. A few rounds, each measured on the encoded file as it ships. Gives (LUFS, dBTP).
    The limiter looks ahead and so shifts the sound by its attack: music, which must wrap sample
    for sample, takes the gain alone."""
    gain = 0.0
    levelled = Path(work) / (Path(wav).stem + ".level.wav")
    for _ in range(8):
        chain = f"volume={gain:.2f}dB"
        if limit:
            chain += f",alimiter=limit={ceiling:.3f}:attack=1:release=40:level=0"
        subprocess.run([ffmpeg(), "-hide_banner", "-loglevel", "error", "-y", "-i", str(wav),
                        "-af", chain, "-fflags", "+bitexact", "-flags:a", "+bitexact",
                        "-c:a", "pcm_s16le", str(levelled)], check=True)
        encode(levelled, ogg)
        lufs, peak, _ = measure(ogg)
        if abs(lufs - target) <= 0.3 and peak < MAX_TRUE_PEAK_DBTP:
            break
        gain += target - lufs
        if peak >= MAX_TRUE_PEAK_DBTP - 0.3:
            ceiling *= 0.89
    return lufs, peak
