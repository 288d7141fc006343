"""An interrupted run on the real game binary: a session killed in the middle of a run, then the
next start's offer answered both ways."""

import json
import os
import re
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

GAME = os.environ["TC_GAME"]
# The first language at start, as the scripted end-to-end tests expect.
ENV = dict(os.environ, LC_ALL="zh_CN.UTF-8", LC_MESSAGES="", LANG="", LANGUAGE="")
TIMEOUT = 60

# Three turns of a new player's first run, the board told, then a wait the kill cuts short.
PLAY_THEN_WAIT = """wait 2
gm teach 1
gm seed 42
click LoginUI/Grid/new
wait 1
click StageUI/info/ScrollView/Grid/301
wait 2.5
click BattleUI/cards/3
wait 1.5
click BattleUI/cards/2
wait 1.5
click BattleUI/cards/3
wait 1.5
gm state
wait 100
"""

RESUME = """wait 2
expect-active MessageBoxUI 1
click MessageBoxUI/ButtonConfim/Button
wait 3
expect-active BattleUI 1
gm state
"""

DECLINE = """wait 2
expect-active MessageBoxUI 1
click MessageBoxUI/ButtonCancle/Button
wait 1
expect-active BattleUI 0
gm state
"""

NO_OFFER = """wait 2
expect-active MessageBoxUI 0
"""


def state(text):
    """The last state the game told, as JSON."""
    lines = [line for line in text.splitlines() if line.startswith('{"player"')]
    return json.loads(lines[-1])


class Resume(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="tc-resume-")
        self.folder = Path(self._tmp.name)
        self.data = self.folder / "data"
        self.data.mkdir()

    def tearDown(self):
        self._tmp.cleanup()

    def command(self, script):
        path = self.folder / "case.script"
        path.write_text(script, encoding="utf-8")
        return [GAME, "--headless", "--dt", "0.04", "--data-dir", str(self.data),
                "--script", str(path)]

    def play(self, script):
        done = subprocess.run(self.command(script), env=ENV, capture_output=True, text=True,
                              timeout=TIMEOUT)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return done.stdout

    def play_and_kill(self):
        """Plays three turns and kills the game once it has told the board."""
        out = self.folder / "killed.out"
        with open(out, "w", encoding="utf-8") as sink:
            game = subprocess.Popen(self.command(PLAY_THEN_WAIT), env=ENV, stdout=sink,
                                    stderr=subprocess.STDOUT)
            deadline = time.monotonic() + TIMEOUT
            try:
                while '{"player"' not in out.read_text(encoding="utf-8"):
                    if game.poll() is not None:
                        self.fail("the game ended before the kill:\n" +
                                  out.read_text(encoding="utf-8")[-3000:])
                    self.assertLess(time.monotonic(), deadline, "the board was never told")
                    time.sleep(0.1)
            finally:
                game.send_signal(signal.SIGKILL)
                game.wait(timeout=TIMEOUT)
        return state(out.read_text(encoding="utf-8"))

    def history(self):
        done = subprocess.run([GAME, "--history", "--json", "--data-dir", str(self.data)],
                              env=ENV, capture_output=True, text=True, timeout=TIMEOUT)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        return json.loads(done.stdout)["runs"]

    def test_resuming_gives_the_board_of_the_last_turn_with_its_gold_once(self):
        before = self.play_and_kill()
        after = state(self.play(RESUME))
        self.assertEqual(after["battle"]["cards"], before["battle"]["cards"])
        for field in ("HP", "Att", "heroPos", "gold"):
            self.assertEqual(after["battle"][field], before["battle"][field], field)
        self.assertEqual(after["player"]["gold"], before["player"]["gold"])
        # Quitting the resumed run's session keeps it for the next start again.
        self.assertTrue(re.search(r"^inputs=3$", (self.data / "android" / "run.dat")
                                  .read_text(encoding="utf-8"), re.M))

    def test_declining_books_the_run_as_given_up_and_it_is_not_offered_again(self):
        before = self.play_and_kill()
        after = state(self.play(DECLINE))
        self.assertEqual(after["player"]["gold"], before["player"]["gold"])
        runs = self.history()
        self.assertEqual(len(runs), 1, runs)
        self.assertEqual(runs[0]["score"], before["battle"]["gold"])
        self.assertEqual(runs[0]["turns"], 3)
        self.assertIn("gave", json.dumps(runs[0]).lower())
        self.play(NO_OFFER)


if __name__ == "__main__":
    unittest.main()
