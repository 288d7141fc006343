#!/usr/bin/env python3
"""Checks that check_loudness.py holds music and effects to their own targets and names each
file that misses, with a stand-in for the measurement."""

import sys
import tempfile
import unittest
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_loudness  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]


class CheckLoudnessTest(unittest.TestCase):
    def run_on(self, levels):
        with tempfile.TemporaryDirectory() as tmp:
            root = Path(tmp)
            (root / "assets/ResSound").mkdir(parents=True)
            (root / "tools").symlink_to(ROOT / "tools")
            for name in levels:
                (root / f"assets/ResSound/{name}.ogg").write_bytes(b"OggS")
            return check_loudness.problems(root, lambda path: levels[path.stem], {"song"})

    def test_each_miss_is_named(self):
        cases = [
            # (what, {name: (LUFS, dBTP)}, expected reports)
            ("both on target", {"song": (-18.4, -3.0), "hit": (-15.2, -1.5)}, []),
            ("music held to the effects' target",
             {"song": (-16.0, -3.0)},
             ["assets/ResSound/song.ogg: -16.0 LUFS, the target is -18 (within 1 LU)"]),
            ("a quiet effect", {"hit": (-17.5, -6.0)},
             ["assets/ResSound/hit.ogg: -17.5 LUFS, the target is -16 (within 1 LU)"]),
            ("a peak at the ceiling", {"hit": (-16.0, -1.0)},
             ["assets/ResSound/hit.ogg: true peak -1.0 dBTP, it must stay below -1"]),
            ("every fault of every file",
             {"song": (-10.0, 0.5), "hit": (-16.0, -2.0)},
             ["assets/ResSound/song.ogg: -10.0 LUFS, the target is -18 (within 1 LU)",
              "assets/ResSound/song.ogg: true peak 0.5 dBTP, it must stay below -1"]),
        ]
        for what, levels, expected in cases:
            with self.subTest(what):
                self.assertEqual(self.run_on(levels), expected)

    def test_an_empty_folder_is_a_fault(self):
        self.assertEqual(len(self.run_on({})), 1)


if __name__ == "__main__":
    unittest.main()
