"""Records a session on the real game and replays it: the same end passes, a changed state is
named by its frame, and damaged or foreign recordings are refused with the reason."""

import os
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

GAME = os.environ["TC_GAME"]
SESSIONS = Path(os.environ["TC_SESSIONS"])
ENV = dict(os.environ, LC_ALL="C", LANG="C", LANGUAGE="", LC_MESSAGES="")


def fnv1a(data: bytes) -> int:
    value = 14695981039346656037
    for b in data:
        value ^= b
        value = (value * 1099511628211) % (1 << 64)
    return value


def reseal(text: str) -> str:
    body = text[: text.rindex("checksum ")]
    return body + "checksum %016x\n" % fnv1a(body.encode())


def run(*args, timeout=180):
    return subprocess.run([GAME, *args], env=ENV, capture_output=True, text=True,
                          timeout=timeout)


class Replay(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.TemporaryDirectory()
        work = Path(cls.work.name)
        cls.recording = work / "sell.rec"
        (work / "data").mkdir()
        done = run("--headless", "--dt", "0.04", "--data-dir", str(work / "data"), "--seed", "3",
                   "--script", str(SESSIONS / "sell-and-card-skill.script"),
                   "--record", str(cls.recording))
        assert done.returncode == 0, done.stderr
        cls.text = cls.recording.read_text()

    @classmethod
    def tearDownClass(cls):
        cls.work.cleanup()

    def replay(self, text):
        path = Path(self.work.name) / "edited.rec"
        path.write_text(text)
        return run("--replay", str(path))

    def test_a_recording_replays_to_its_end(self):
        done = run("--replay", str(self.recording))
        self.assertEqual(done.returncode, 0, done.stderr)
        self.assertIn("replay matches", done.stdout)

    def test_a_changed_state_names_its_frame(self):
        lines = self.text.splitlines(keepends=True)
        digests = [i for i, line in enumerate(lines) if line.startswith("digest ")]
        target = digests[len(digests) // 2]
        frame = lines[target].split()[1]
        lines[target] = "digest %s 0000000000000000\n" % frame
        done = self.replay(reseal("".join(lines)))
        self.assertEqual(done.returncode, 1)
        self.assertIn("differs from the recording at frame %s:" % frame, done.stderr)

    def test_a_changed_end_save_is_told(self):
        start = self.text.index("end-save x") + len("end-save x")
        flipped = "0" if self.text[start] != "0" else "1"
        done = self.replay(reseal(self.text[:start] + flipped + self.text[start + 1:]))
        self.assertEqual(done.returncode, 1)
        self.assertIn("the save file differs from byte 0", done.stderr)

    def test_damaged_and_foreign_files_are_refused(self):
        cases = [
            ("changed", self.text.replace("seed 3", "seed 4"), "checksum does not match"),
            ("cut", self.text[: len(self.text) // 2], "cut short"),
            ("foreign", "P6 1 1 255\n", "not a session recording"),
        ]
        for what, text, error in cases:
            with self.subTest(what):
                done = self.replay(text)
                self.assertEqual(done.returncode, 1)
                self.assertIn(error, done.stderr)
        missing = run("--replay", str(Path(self.work.name) / "none.rec"))
        self.assertEqual(missing.returncode, 1)
        self.assertIn("cannot read the recording", missing.stderr)


if __name__ == "__main__":
    unittest.main(verbosity=2)
