#!/usr/bin/env python3
"""Checks that check_assets.py names each kind of missing or broken asset in a small tree."""

import struct
import sys
import tempfile
import unittest
import zlib
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_assets  # noqa: E402

HEROES = """\
# heroes
[1]  # knight
icon        = hero_1_iconpkg   # a comment after the value
skill_type  = 0
[2]
icon        = hero_2_iconpkg
"""
MONSTERS = """\
[600]
icon        = monster_600_iconpkg
skill_type  = 0
[617]  # spider
icon        = monster_617_iconpkg
skill_type  = 13
"""
CUES = """\
# cues
sound hero_hit = h{hero}_soundpkg
sound battle_music = battle1_soundpkg
sound coin = jinbi_soundpkg
sound shuffle = xipai_soundpkg
effect heal = huixue_yici_effectpkg
unused sound spare_soundpkg
"""


def png(width, height):
    def chunk(kind, data):
        crc = struct.pack(">I", zlib.crc32(kind + data))
        return struct.pack(">I", len(data)) + kind + data + crc

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    pixels = zlib.compress(b"".join(b"\x00" + b"\x00" * 4 * width for _ in range(height)))
    chunks = chunk(b"IHDR", header) + chunk(b"IDAT", pixels) + chunk(b"IEND", b"")
    return check_assets.PNG_MAGIC + chunks


TEMPLATE = """\
node Panel
  component Sprite
    sprite ui_panel
    type Sliced
"""
CODE = """\
void Show(eng::Node* node) { widgets::SetSprite(node, "jiesuan1"); }
"""
TAKES = """\
inline constexpr std::array<std::pair<std::string_view, int>, 2> kSoundVariants{{
    {"jinbi_soundpkg", 3}, {"h1_soundpkg", 2},
}};
"""


def make_tree(root):
    tables = root / "content/tables"
    tables.mkdir(parents=True)
    (tables / "heroes.txt").write_text(HEROES)
    (tables / "monsters.txt").write_text(MONSTERS)
    (root / "content/ui").mkdir(parents=True)
    (root / "content/ui/Panel_uipkg.node").write_text(TEMPLATE)
    (root / "game/screens").mkdir(parents=True)
    (root / "game/screens/Panel.cpp").write_text(CODE)
    (root / "game/resources").mkdir(parents=True)
    (root / "game/resources/SoundVariants.h").write_text(TAKES)
    (root / "content/cues.txt").write_text(CUES)
    for kind, name, _ in check_assets.wanted(root):
        path = check_assets.file_for(root, kind, name)
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(b"OggS\x00\x02" if kind == "sound" else
                         b"node fx\n" if kind == "effect" else png(256, 256))
    (root / "assets/ResSound/spare_soundpkg.ogg").write_bytes(b"OggS\x00\x02")


class CheckAssetsTest(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.TemporaryDirectory()
        self.root = Path(self.tmp.name)
        make_tree(self.root)

    def tearDown(self):
        self.tmp.cleanup()

    def test_complete_tree_passes(self):
        self.assertEqual(check_assets.check(self.root), [])

    def test_each_fault_is_named(self):
        cases = [
            # (what breaks, file to change, new content or None to delete, expected report)
            ("table icon", "assets/ResIcon/hero_2_iconpkg.png", None,
             "assets/ResIcon/hero_2_iconpkg.png: missing (hero_2_iconpkg, heroes.txt:5 row 2)"),
            ("icon with a trailing comment", "assets/ResIcon/hero_1_iconpkg.png", None,
             "assets/ResIcon/hero_1_iconpkg.png: missing (hero_1_iconpkg, heroes.txt:2 row 1)"),
            ("spider web", "assets/ResIcon/monster_617a_iconpkg.png", None,
             "assets/ResIcon/monster_617a_iconpkg.png: missing (monster_617a_iconpkg, "
             "monsters.txt:4 row 617 (web overlay))"),
            ("frenzy picture", "assets/ResIcon/hero_1a_iconpkg.png", None,
             "assets/ResIcon/hero_1a_iconpkg.png: missing (hero_1a_iconpkg, "
             "heroes.txt:2 row 1 (frenzy))"),
            ("hero hit sound", "assets/ResSound/h2_soundpkg.ogg", None,
             "assets/ResSound/h2_soundpkg.ogg: missing (h2_soundpkg, "
             "heroes.txt:5 row 2 (cue hero_hit))"),
            ("fixed sound", "assets/ResSound/battle1_soundpkg.ogg", None,
             "assets/ResSound/battle1_soundpkg.ogg: missing (battle1_soundpkg, "
             "content/cues.txt:3 cue battle_music)"),
            ("effect of a cue", "content/effects/huixue_yici_effectpkg.node", None,
             "content/effects/huixue_yici_effectpkg.node: missing (huixue_yici_effectpkg, "
             "content/cues.txt:6 cue heal)"),
            ("shipped sound no cue plays", "assets/ResSound/stray_soundpkg.ogg", b"OggS\x00\x02",
             "assets/ResSound/stray_soundpkg.ogg: no cue plays this sound (stray_soundpkg); add "
             "a cue to content/cues.txt or mark it 'unused sound stray_soundpkg'"),
            ("shipped effect no cue plays", "content/effects/stray_effectpkg.node", b"node fx\n",
             "content/effects/stray_effectpkg.node: no cue plays this effect (stray_effectpkg); "
             "add a cue to content/cues.txt or mark it 'unused effect stray_effectpkg'"),
            ("a broken cue line", "content/cues.txt", CUES.encode() + b"sound = nothing\n",
             "content/cues.txt:8: not a cue line: sound = nothing"),
            ("last take of a sound", "assets/ResSound/jinbi_3_soundpkg.ogg", None,
             "assets/ResSound/jinbi_3_soundpkg.ogg: missing (jinbi_3_soundpkg, "
             "game/resources/SoundVariants.h:2)"),
            ("fixed picture", "assets/ResIcon/xianjing_off_iconpkg.png", None,
             "assets/ResIcon/xianjing_off_iconpkg.png: missing (xianjing_off_iconpkg, fixed name)"),
            ("background", "assets/ResSprite/g9.png", None,
             "assets/ResSprite/g9.png: missing (g9, stage background)"),
            ("sprite a template names", "assets/ResSprite/ui_panel.png", None,
             "assets/ResSprite/ui_panel.png: missing (ui_panel, content/ui/Panel_uipkg.node:3)"),
            ("sprite the code names", "assets/ResSprite/jiesuan1.png", None,
             "assets/ResSprite/jiesuan1.png: missing (jiesuan1, game/screens/Panel.cpp:1)"),
            ("large-file pointer instead of a picture", "assets/ResIcon/chuansongmen_iconpkg.png",
             b"version https://git-lfs.github.com/spec/v1\n",
             "assets/ResIcon/chuansongmen_iconpkg.png: not a PNG file "
             "(chuansongmen_iconpkg, fixed name)"),
            ("tiny picture", "assets/ResIcon/monster_600_iconpkg.png", png(16, 16),
             "assets/ResIcon/monster_600_iconpkg.png: only 16x16 pixels (monster_600_iconpkg, "
             "monsters.txt:1 row 600)"),
            ("sound that is not Ogg", "assets/ResSound/jinbi_soundpkg.ogg", b"RIFF....WAVE",
             "assets/ResSound/jinbi_soundpkg.ogg: not an Ogg file (jinbi_soundpkg, "
             "content/cues.txt:4 cue coin)"),
        ]
        for what, rel, content, expected in cases:
            with self.subTest(what):
                self.tearDown()
                self.setUp()
                path = self.root / rel
                if content is None:
                    path.unlink()
                else:
                    path.write_bytes(content)
                self.assertEqual(check_assets.check(self.root), [expected])

    def test_every_problem_is_listed_not_just_the_first(self):
        for rel in ("assets/ResSound/xipai_soundpkg.ogg", "assets/ResIcon/jianci_2_iconpkg.png"):
            (self.root / rel).unlink()
        reports = check_assets.check(self.root)
        self.assertEqual(len(reports), 2, reports)

    def test_without_a_cue_list_the_list_is_named(self):
        (self.root / "content/cues.txt").unlink()
        self.assertIn("content/cues.txt: missing (the cue list)", check_assets.check(self.root))

    def test_a_new_table_row_needs_its_picture(self):
        with open(self.root / "content/tables/monsters.txt", "a") as tables:
            tables.write("[640]\nicon = monster_640_iconpkg\n")
        self.assertEqual(check_assets.check(self.root),
                         ["assets/ResIcon/monster_640_iconpkg.png: missing "
                          "(monster_640_iconpkg, monsters.txt:7 row 640)"])


if __name__ == "__main__":
    unittest.main()
