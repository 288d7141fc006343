#!/usr/bin/env python3
"""Checks that check_label_texts.py names each kind of untranslated label text in a small tree."""

import sys
import tempfile
import unittest
from pathlib import Path

# Keeps the source tree free of __pycache__ folders.
sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_label_texts  # noqa: E402

TEMPLATE = """\
node TestUI
  component Panel
  node ok
    component Label
      text "确定"
  node half
    component Label
      text "取消"
  node literal
    component Label
      text "开始"
  node name
    component Label
      # fixed text: the game's name
      text "Ten Cards Deep"
  node count
    component Label
      text "0/30"
  node empty
    component Label
      text ""
  node picture
    component Sprite
      sprite "ui_panel"
"""


class CheckLabelTextsTest(unittest.TestCase):
    def run_on(self, template, texts):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            (root / "content" / "ui").mkdir(parents=True)
            (root / "content" / "texts").mkdir(parents=True)
            (root / "content" / "ui" / "TestUI_uipkg.node").write_text(template, encoding="utf-8")
            for code, body in texts.items():
                (root / "content" / "texts" / f"{code}.txt").write_text(body, encoding="utf-8")
            return check_label_texts.problems(root)

    def test_each_fault_is_named_with_file_line_and_text(self):
        found = self.run_on(TEMPLATE, {
            "zh-Hans": "# rows\n2040 = 确定\n2041 = 取消\n1000 = 开始\n",
            "en": "2040 = OK\n2041 = Cancel\n1000 = Start\n",
            "de": "2040 = OK\n1000 = Start\n",
        })
        self.assertEqual(found, [
            'content/ui/TestUI_uipkg.node:8: label text "取消" (row 2041) is missing in de.txt',
            'content/ui/TestUI_uipkg.node:11: label text "开始" has no label row (2000 to 2999) '
            'in zh-Hans.txt and is not marked "# fixed text"',
        ])

    def test_a_complete_tree_passes(self):
        template = TEMPLATE.replace('      text "开始"\n', '      text "确定"\n')
        rows = "2040 = 确定\n2041 = 取消\n"
        self.assertEqual(self.run_on(template, {"zh-Hans": rows, "en": rows}), [])


if __name__ == "__main__":
    unittest.main()
