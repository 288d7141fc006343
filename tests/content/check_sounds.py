#!/usr/bin/env python3
"""Fails, naming every file, when a shipped sound misses its loudness target or peaks too high,
or a music piece is too short or clicks where it loops.

Music (the songs of tools/sound/songs.py) aims at MUSIC_LUFS, every other sound at EFFECT_LUFS,
integrated over the whole file by ffmpeg's EBU R128 filter; true peaks stay under
MAX_TRUE_PEAK_DBTP. Music lasts MIN_MUSIC_SECONDS at least and its end runs into its start with
no sharper bend than MAX_SEAM_BEND. Usage: check_sounds.py [PROJECT_ROOT]
(default: $TC_TEST_SOURCE_DIR)
"""

import os
import sys
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True


def problems(root, measure, ends, music_names):
    sys.path.insert(0, str(root / "tools/sound"))
    import loudness  # noqa: E402

    out = []
    sounds = sorted((root / "assets/ResSound").glob("*.ogg"))
    if not sounds:
        return [f"{root / 'assets/ResSound'}: no sounds found"]
    for path in sounds:
        name = path.stem
        target = loudness.MUSIC_LUFS if name in music_names else loudness.EFFECT_LUFS
        rel = path.relative_to(root)
        try:
            lufs, peak, seconds = measure(path)
            bend = loudness.seam_bend(*ends(path)) if name in music_names else 0.0
        except loudness.LoudnessError as e:
            out.append(str(e))
            continue
        if abs(lufs - target) > loudness.TOLERANCE_LU:
            out.append(f"{rel}: {lufs:.1f} LUFS, the target is {target:.0f} "
                       f"(within {loudness.TOLERANCE_LU:.0f} LU)")
        if peak >= loudness.MAX_TRUE_PEAK_DBTP:
            out.append(f"{rel}: true peak {peak:.1f} dBTP, it must stay below "
                       f"{loudness.MAX_TRUE_PEAK_DBTP:.0f}")
        if name in music_names and seconds < loudness.MIN_MUSIC_SECONDS:
            out.append(f"{rel}: {seconds:.1f} s long, music must play "
                       f"{loudness.MIN_MUSIC_SECONDS:.0f} s before it repeats")
        if bend > loudness.MAX_SEAM_BEND:
            out.append(f"{rel}: clicks where it loops (a bend {bend:.1f} times the sharpest "
                       f"nearby, at most {loudness.MAX_SEAM_BEND:.0f})")
    return out


def main(argv):
    root = Path(argv[1] if len(argv) > 1 else os.environ.get("TC_TEST_SOURCE_DIR", ".")).resolve()
    sys.path.insert(0, str(root / "tools/sound"))
    import loudness  # noqa: E402
    import songs  # noqa: E402

    try:
        loudness.ffmpeg()
    except loudness.LoudnessError as e:
        print(e, file=sys.stderr)
        return 1
    found = problems(root, loudness.measure, loudness.ends, set(songs.SONGS))
    for line in found:
        print(line, file=sys.stderr)
    if not found:
        print(f"every sound in {root / 'assets/ResSound'} is at its loudness target and "
              "the music is long enough and loops cleanly")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
