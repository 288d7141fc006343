#!/usr/bin/env python3
"""Checks that check_sounds.py holds music and effects to their own targets and names each file
that misses, with stand-ins for the measurements."""

import sys
import tempfile
import unittest
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_sounds  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]


class CheckLoudnessTest(unittest.TestCase):
    # A wave that bends by at most 10 a sample, and its continuation.
    SMOOTH = ([0, 5, 20, 30, 35], [35, 30, 20, 5, 0])

    def run_on(self, levels, ends=SMOOTH):
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            (root / "assets/ResSound").mkdir(parents=True)
            (root / "tools").symlink_to(ROOT / "tools")
            for name in levels:
                (root / f"assets/ResSound/{name}.ogg").write_bytes(b"OggS")
            return check_sounds.problems(root, lambda path: levels[path.stem],
                                         lambda path: ends, {"song"})

    def test_each_miss_is_named(self):
        cases = [
            # (what, {name: (LUFS, dBTP)}, expected reports)
            ("both on target", {"song": (-18.4, -3.0, 160.0), "hit": (-15.2, -1.5, 0.5)}, []),
            ("music held to the effects' target",
             {"song": (-16.0, -3.0, 160.0)},
             ["assets/ResSound/song.ogg: -16.0 LUFS, the target is -18 (within 1 LU)"]),
            ("a quiet effect", {"hit": (-17.5, -6.0, 0.3)},
             ["assets/ResSound/hit.ogg: -17.5 LUFS, the target is -16 (within 1 LU)"]),
            ("a peak at the ceiling", {"hit": (-16.0, -1.0, 0.3)},
             ["assets/ResSound/hit.ogg: true peak -1.0 dBTP, it must stay below -1"]),
            ("every fault of every file",
             {"song": (-10.0, 0.5, 160.0), "hit": (-16.0, -2.0, 0.3)},
             ["assets/ResSound/song.ogg: -10.0 LUFS, the target is -18 (within 1 LU)",
              "assets/ResSound/song.ogg: true peak 0.5 dBTP, it must stay below -1"]),
        ]
        for what, levels, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.run_on(levels), expected)

    def test_music_that_repeats_soon_or_clicks_is_named(self):
        cases = [
            # (what, seconds, (tail, head) at the wrap, expected reports)
            ("long and smooth", 150.0, self.SMOOTH, []),
            ("a short loop", 48.0, self.SMOOTH,
             ["assets/ResSound/song.ogg: 48.0 s long, music must play 150 s before it repeats"]),
            ("a gap of silence at the start", 160.0, ([0, 5, 20, 30, 35], [0, 0, 0, 5, 20]),
             ["assets/ResSound/song.ogg: clicks where it loops (a bend 4.0 times the sharpest "
              "nearby, at most 2)"]),
        ]
        for what, seconds, ends, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.run_on({"song": (-18.0, -3.0, seconds)}, ends), expected)

    def test_an_empty_folder_is_a_fault(self):
        self.assertEqual(len(self.run_on({})), 1)


if __name__ == "__main__":
    unittest.main()
