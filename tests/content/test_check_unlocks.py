#!/usr/bin/env python3
"""Checks that check_unlocks.py finds each kind of broken unlock chain in a small tree."""

import sys
import tempfile
import unittest
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_unlocks  # noqa: E402

# A new player's rows, a stage opened by a score on the first and a hero opened by the second.
STAGES = """\
[301]
name_lan_id = 3301
[302]
name_lan_id     = 3302
lockdesc_lan_id = 5302
locktype        = 1
lockvalue       = 301
lockvalue1      = 100
"""
HEROES = """\
[1]
[2]
lockdesc_lan_id = 5002
locktype        = 1
lockvalue       = 302
lockvalue1      = 250
"""
SKILLS = """\
[100]
[101]
lockdesc_lan_id = 5101
locktype        = 2
lockvalue       = 1
"""
TEXTS = {
    "zh-Hans": {3301: "森林", 3302: "洞穴", 5302: "森林得分达到100",
                5002: "洞穴得分达到250", 5101: "达成1项成就"},
    "en": {3301: "Forest", 3302: "Cave", 5302: "Score 100 in Forest", 5002: "Score 250 in Cave",
           5101: "Reach 1 achievement"},
}


def write_tree(root, stages=STAGES, heroes=HEROES, skills=SKILLS, texts=None):
    tables, text_dir = root / "content/tables", root / "content/texts"
    tables.mkdir(parents=True, exist_ok=True)
    text_dir.mkdir(parents=True, exist_ok=True)
    (tables / "stages.txt").write_text(stages)
    (tables / "heroes.txt").write_text(heroes)
    (tables / "skills.txt").write_text(skills)
    for language, table in (texts or TEXTS).items():
        lines = [f"{i} = {t}" for i, t in table.items()]
        (text_dir / f"{language}.txt").write_text("# texts\n" + "\n".join(lines) + "\n")


def with_text(text_id, change):
    """TEXTS with one text changed in every language."""
    return {lang: {i: change(t) if i == text_id else t for i, t in table.items()}
            for lang, table in TEXTS.items()}


NEVER = "can never be unlocked from a new player's rows"


class CheckUnlocksTest(unittest.TestCase):
    def assertReported(self, expected, problems):
        self.assertTrue(any(p.endswith(expected) for p in problems),
                        f"{expected!r} not in {problems}")

    def problems(self, **tree):
        with tempfile.TemporaryDirectory() as tmp:
            write_tree(Path(tmp), **tree)
            return check_unlocks.check(Path(tmp))

    def test_a_sound_chain_passes(self):
        self.assertEqual(self.problems(), [])

    def test_each_broken_rule_is_named_with_its_row(self):
        third = "[303]\nlockdesc_lan_id = 5302\nlocktype = 1\nlockvalue = {}\nlockvalue1 = 100\n"
        waits_on_303 = STAGES.replace("lockvalue       = 301", "lockvalue       = 303")
        cases = [
            ("a stage waiting on itself", {"stages": STAGES + third.format(303)},
             "stages.txt:9: row 303: lockvalue: the stage names itself"),
            ("a stage waiting on one further down", {"stages": waits_on_303 + third.format(301)},
             "stages.txt:3: row 302: lockvalue: stage 303 comes later in the list"),
            ("a hero waiting on a row that is no stage",
             {"heroes": HEROES.replace("= 302", "= 100")},
             "heroes.txt:2: row 2: lockvalue: 100 is not a stage"),
            ("a row no rule unlocks",
             {"heroes": HEROES.replace("locktype        = 1", "locktype = 0")},
             "row 2: locktype: 0 is never unlocked by a rule"),
            ("more achievements than there are",
             {"skills": SKILLS.replace("lockvalue       = 1", "lockvalue = 12")},
             "row 101: lockvalue: 12 achievements is outside 1 to 9"),
            ("a score rule asking for no score", {"heroes": HEROES.replace("= 250", "= 0")},
             "row 2: lockvalue1: a score rule needs a score of 1 or more"),
        ]
        for name, tree, expected in cases:
            with self.subTest(name):
                self.assertReported(expected, self.problems(**tree))

    def test_a_row_hanging_off_a_locked_stage_can_never_be_unlocked(self):
        closed = STAGES.replace("locktype        = 1", "locktype        = 0")
        problems = self.problems(stages=closed)
        self.assertReported(f"heroes.txt:2: row 2: {NEVER}", problems)
        self.assertReported(f"stages.txt:3: row 302: {NEVER}", problems)

    def test_achievement_rules_count_the_stages_owned(self):
        # Six achievements come from play alone; owning five stages makes the seventh.
        five_stages = STAGES + "".join(
            f"[{i}]\nlockdesc_lan_id = 5302\nlocktype = 1\nlockvalue = 301\nlockvalue1 = 100\n"
            for i in range(303, 306))
        cases = [(STAGES, 6, True), (STAGES, 7, False), (five_stages, 7, True),
                 (five_stages, 8, False)]
        for stages, needed, opens in cases:
            with self.subTest(stages=stages.count("["), needed=needed):
                texts = with_text(5101, lambda t, n=needed: t.replace("1", str(n)))
                skills = SKILLS.replace("lockvalue       = 1", f"lockvalue = {needed}")
                problems = self.problems(stages=stages, skills=skills, texts=texts)
                self.assertEqual(f"skills.txt:2: row 101: {NEVER}" not in problems, opens,
                                 problems)

    def test_lock_texts_must_exist_and_state_the_rule(self):
        wrong_number = with_text(5002, lambda t: t.replace("250", "200"))
        english = {k: v for k, v in TEXTS["en"].items() if k != 5101}
        missing = {"zh-Hans": TEXTS["zh-Hans"], "en": english}
        wrong_stage = with_text(5002, lambda t: t.replace("洞穴", "森林").replace("Cave", "Forest"))
        cases = [
            ("a number the rule does not ask for", {"texts": wrong_number},
             "row 2: lockdesc_lan_id: the en text 'Score 200 in Cave' does not say 250"),
            ("a language without the text", {"texts": missing},
             "skills.txt:2: row 101: lockdesc_lan_id: text 5101 is missing in en"),
            ("the wrong stage named", {"texts": wrong_stage},
             "row 2: lockdesc_lan_id: the zh-Hans text does not name stage 302 (洞穴)"),
            ("no lock text at all", {"heroes": HEROES.replace("lockdesc_lan_id = 5002\n", "")},
             "row 2: lockdesc_lan_id: a locked row needs a text saying how to unlock it"),
        ]
        for name, tree, expected in cases:
            with self.subTest(name):
                self.assertReported(expected, self.problems(**tree))

    def test_skills_past_the_tenth_are_out_of_the_skill_book(self):
        extra = "".join(f"[{i}]\nlockdesc_lan_id = 5101\nlocktype = 2\nlockvalue = 1\n"
                        for i in range(102, 111))
        problems = self.problems(skills=SKILLS + extra)
        self.assertEqual([p for p in problems if "skill book" in p],
                         ["skills.txt:38: row 110: the skill book shows only the first 10 skills"])


if __name__ == "__main__":
    unittest.main()
