"""The game as a player starts, quits and breaks it: each case runs the real binary headless on
its own data folder and checks what reaches the terminal, the exit status and what is kept."""

import ctypes
import os
import signal
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

GAME = os.environ["TC_GAME"]
ENV = dict(os.environ, LC_ALL="C", LC_MESSAGES="", LANG="C")
# Refusals come before any setting is read: they speak the system's language.
ENGLISH = dict(ENV, LC_ALL="en_US.UTF-8")
# Every run is bounded: a hung game fails the case instead of the suite.
TIMEOUT = 60

# A run in stage 301 that picks up 7 gold and then waits for whatever ends it.
RUN_WITH_GOLD = """wait 1.5
gm battle 301
wait 2
gm board 3 gold 7
click BattleUI/cards/3
wait 1.5
expect-text BattleUI/AT/Label 7
"""
MENU_SHOWS_7_GOLD = "wait 7\nexpect-text MainUI/AT/Label 7\n"


def play(data, *args, script=None, folder=None, env=ENV):
    command = [GAME, "--headless", "--dt", "0.04", "--data-dir", str(data), *args]
    if script is not None:
        path = Path(folder) / "case.script"
        path.write_text(script, encoding="utf-8")
        command += ["--script", str(path)]
    return subprocess.run(command, env=env, capture_output=True, text=True, timeout=TIMEOUT)


class SmallDisk:
    """A 64 KiB tmpfs; only root may mount one, so the cases that need it skip otherwise."""

    def __init__(self, folder):
        self.path = Path(folder) / "disk"
        self.path.mkdir()
        libc = ctypes.CDLL(None, use_errno=True)
        self._libc = libc
        self.mounted = libc.mount(b"tmpfs", str(self.path).encode(), b"tmpfs", 0, b"size=64k") == 0

    def make_read_only(self):
        ms_remount, ms_rdonly = 32, 1
        return self._libc.mount(None, str(self.path).encode(), None, ms_remount | ms_rdonly,
                                None) == 0

    def fill(self):
        with open(self.path / "filler", "wb", buffering=0) as out:
            try:
                while True:
                    out.write(b"x" * 4096)
            except OSError:
                pass
        with open(self.path / "filler2", "wb", buffering=0) as out:
            try:
                while True:
                    out.write(b"x")
            except OSError:
                pass

    def close(self):
        if self.mounted:
            self._libc.umount2(str(self.path).encode(), 2)


class Lifecycle(unittest.TestCase):
    def setUp(self):
        self._tmp = tempfile.TemporaryDirectory(prefix="tc-lifecycle-")
        self.folder = Path(self._tmp.name)
        self.data = self.folder / "data"
        self.data.mkdir()

    def tearDown(self):
        self._tmp.cleanup()

    def assertGoldKept(self):
        menu = play(self.data, script=MENU_SHOWS_7_GOLD, folder=self.folder)
        self.assertEqual(menu.returncode, 0, menu.stdout + menu.stderr)

    def test_the_quit_question_keeps_the_gold_of_the_run(self):
        # The first Escape closes the tutorial of a first run, the second asks.
        quit_by_escape = RUN_WITH_GOLD + """key Escape
frames 10
key Escape
frames 10
expect-active MessageBoxUI 1
click MessageBoxUI/ButtonConfim/Button
wait 100
"""
        run = play(self.data, script=quit_by_escape, folder=self.folder)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertGoldKept()

    def test_closing_the_window_keeps_the_gold_of_the_run(self):
        run = play(self.data, script=RUN_WITH_GOLD + "quit\n", folder=self.folder)
        self.assertEqual(run.returncode, 0, run.stderr)
        self.assertGoldKept()

    def test_a_stop_signal_keeps_the_gold_of_the_run(self):
        script = self.folder / "signal.script"
        script.write_text(RUN_WITH_GOLD + "echo ready\nwait 100000\n", encoding="utf-8")
        game = subprocess.Popen(
            [GAME, "--headless", "--dt", "0.04", "--data-dir", str(self.data), "--script",
             str(script)], env=ENV, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        try:
            for line in game.stdout:
                if line.strip() == "ready":
                    break
            game.send_signal(signal.SIGTERM)
            self.assertEqual(game.wait(timeout=TIMEOUT), 128 + signal.SIGTERM)
        finally:
            game.kill()
            game.wait()
        self.assertGoldKept()

    def test_a_data_folder_that_is_a_file_is_refused(self):
        plain = self.folder / "plain"
        plain.write_text("x")
        run = play(plain, "--frames", "5", env=ENGLISH)
        self.assertEqual(run.returncode, 1)
        self.assertIn("tencards: The data folder cannot be used: it is a file, not a folder.",
                      run.stderr)
        german = play(plain, "--frames", "5", env=dict(ENV, LC_ALL="de_DE.UTF-8"))
        self.assertIn("tencards: Der Datenordner ist nicht nutzbar", german.stderr)

    def test_a_second_copy_on_the_same_data_folder_is_refused(self):
        first = subprocess.Popen(
            [GAME, "--headless", "--dt", "0.04", "--data-dir", str(self.data), "--frames",
             "100000000"], env=ENV, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            lock = self.data / "tencards.lock"
            deadline = time.monotonic() + TIMEOUT
            while not lock.exists() and time.monotonic() < deadline:
                time.sleep(0.05)
            second = play(self.data, "--frames", "5", env=ENGLISH)
            self.assertEqual(second.returncode, 1)
            self.assertIn("Another copy of the game is already running with this data folder.",
                          second.stderr)
        finally:
            first.terminate()
            first.wait(timeout=TIMEOUT)
        # Once the first copy is gone the folder is free again.
        self.assertEqual(play(self.data, "--frames", "5").returncode, 0)

    def test_a_read_only_data_folder_is_refused(self):
        disk = SmallDisk(self.folder)
        if not disk.mounted:
            self.skipTest("mounting a small disk needs root")
        try:
            self.assertTrue(disk.make_read_only())
            run = play(disk.path, "--frames", "5", env=ENGLISH)
            self.assertEqual(run.returncode, 1)
            self.assertIn("the game may not write to it.", run.stderr)
        finally:
            disk.close()

    def test_a_save_on_a_full_disk_is_told_and_fails_the_run(self):
        disk = SmallDisk(self.folder)
        if not disk.mounted:
            self.skipTest("mounting a small disk needs root")
        try:
            disk.fill()
            script = "wait 7\ngm save\nframes 10\nexpect-active MessageBoxUI 1\nquit\n"
            run = play(disk.path, script=script, folder=self.folder)
            self.assertEqual(run.returncode, 1, run.stdout + run.stderr)
            self.assertIn("cannot write " + str(disk.path / "android" / "battledata"), run.stderr)
        finally:
            disk.close()

    def test_temporary_files_of_killed_writes_are_removed_at_start(self):
        stale = [self.data / "settings.txt.tmp-Ab12Cd",
                 self.data / "android" / "ResTxt" / "HeroConfig_txtpkg.bytes.tmp-Zz99Yy"]
        kept = [self.data / "notes.txt", self.data / "other" / "x.tmp-Ab12Cd"]
        for path in stale + kept:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text("x")
        self.assertEqual(play(self.data, "--frames", "5").returncode, 0)
        self.assertEqual([p for p in stale if p.exists()], [])
        self.assertEqual([p for p in kept if not p.exists()], [])

    def test_scripts_that_cannot_run_whole_end_with_a_failure(self):
        (self.folder / "folder.script").mkdir()
        folder_run = play(self.data, "--script", str(self.folder / "folder.script"))
        self.assertEqual(folder_run.returncode, 1)
        self.assertIn("is a folder, not a script", folder_run.stderr)

        cut = play(self.data, "--frames", "20", script="wait 0.2\nwait 100\n", folder=self.folder)
        self.assertEqual(cut.returncode, 1)
        self.assertIn("case.script:2: wait 100", cut.stderr)

        marked = play(self.data, script="\ufeffwait 0.2\n", folder=self.folder)
        self.assertEqual(marked.returncode, 0, marked.stderr)


if __name__ == "__main__":
    unittest.main()
