#!/usr/bin/env python3
"""Fails, naming each row, when a hero, skill or stage can never be unlocked or says wrongly how.

The table compiler checks each row on its own; this follows the unlock rules across rows: a
stage's score rule must name a stage above it in the list, every row must be reachable from a
new player's rows, and each lock text must state the number its rule asks for.
Usage: check_unlocks.py [PROJECT_ROOT]   (default: $TC_TEST_SOURCE_DIR)
"""

import os
import re
import sys
from pathlib import Path

sys.dont_write_bytecode = True
sys.path.insert(0, str(Path(__file__).resolve().parent))
from check_assets import read_rows  # noqa: E402

SOURCE_LANGUAGE = "zh-Hans"
# A new player owns these; the video unlocks hero 10.
STARTERS = {1, 100, 301}
VIDEO_HERO = 10
SKILL_BOOK_SIZE = 10
ACHIEVEMENTS = 9
# Achievements reached by playing long enough, whatever the tables hold.
PLAYED_ACHIEVEMENTS = 6
# The other three count what is owned: stages, heroes, skills.
OWNED_ACHIEVEMENT_THRESHOLDS = {"stage": 5, "hero": 10, "skill": 6}
SCORE_RULE, ACHIEVEMENT_RULE = 1, 2


def kind_of(row_id):
    if 1 <= row_id <= 99:
        return "hero"
    if 100 <= row_id <= 199:
        return "skill"
    if 300 <= row_id <= 399:
        return "stage"
    return None


def read_texts(folder):
    """{language: {text id: text}} from every text source."""
    texts = {}
    for path in sorted(folder.glob("*.txt")):
        table = {}
        for line in path.read_text(encoding="utf-8").splitlines():
            match = re.fullmatch(r"\s*(\d+)\s*=\s?(.*)", line)
            if match and not line.lstrip().startswith("#"):
                table[int(match.group(1))] = match.group(2).strip()
        texts[path.stem] = table
    return texts


def number(fields, name):
    try:
        return int(fields.get(name, "0"))
    except ValueError:
        return None


def rule_problems(row_id, fields, stage_order, rows):
    """Problems a single row's rule has, seen against the other rows."""
    locktype = number(fields, "locktype")
    value = number(fields, "lockvalue")
    if row_id in STARTERS or (row_id == VIDEO_HERO and kind_of(row_id) == "hero"):
        return []
    if locktype == SCORE_RULE:
        if value not in rows or kind_of(value) != "stage":
            return [f"lockvalue: {value} is not a stage"]
        if value == row_id:
            return ["lockvalue: the stage names itself"]
        if (number(fields, "lockvalue1") or 0) < 1:
            return ["lockvalue1: a score rule needs a score of 1 or more"]
        if kind_of(row_id) == "stage" and stage_order[value] > stage_order[row_id]:
            return [f"lockvalue: stage {value} comes later in the list"]
        return []
    if locktype == ACHIEVEMENT_RULE:
        if value is None or not 1 <= value <= ACHIEVEMENTS:
            return [f"lockvalue: {value} achievements is outside 1 to {ACHIEVEMENTS}"]
        return []
    return [f"locktype: {fields.get('locktype', '0')} is never unlocked by a rule"]


def reachable(rows):
    """Ids a player can come to own, following the rules until nothing more opens."""
    owned = {i for i in STARTERS if i in rows}
    if VIDEO_HERO in rows:
        owned.add(VIDEO_HERO)
    while True:
        counts = {kind: sum(1 for i in owned if kind_of(i) == kind)
                  for kind in OWNED_ACHIEVEMENT_THRESHOLDS}
        achievements = PLAYED_ACHIEVEMENTS + sum(
            counts[kind] >= need for kind, need in OWNED_ACHIEVEMENT_THRESHOLDS.items()
        )
        opened = set()
        for row_id, fields in rows.items():
            if row_id in owned or kind_of(row_id) is None:
                continue
            locktype, value = number(fields, "locktype"), number(fields, "lockvalue")
            if locktype == SCORE_RULE and value in owned and kind_of(value) == "stage":
                opened.add(row_id)
            elif locktype == ACHIEVEMENT_RULE and value is not None and value <= achievements:
                opened.add(row_id)
        if not opened:
            return owned
        owned |= opened


def lock_text_problems(row_id, fields, rows, texts):
    if row_id in STARTERS:
        return []
    text_id = number(fields, "lockdesc_lan_id") or 0
    if text_id < 1:
        return ["lockdesc_lan_id: a locked row needs a text saying how to unlock it"]
    locktype = number(fields, "locktype")
    wanted = {SCORE_RULE: fields.get("lockvalue1"),
              ACHIEVEMENT_RULE: fields.get("lockvalue")}.get(locktype)
    problems = []
    for language, table in sorted(texts.items()):
        text = table.get(text_id)
        if text is None:
            problems.append(f"lockdesc_lan_id: text {text_id} is missing in {language}")
        elif wanted and wanted not in re.findall(r"\d+", text):
            problems.append(
                f"lockdesc_lan_id: the {language} text '{text}' does not say {wanted}")
    source = texts.get(SOURCE_LANGUAGE, {})
    stage = number(fields, "lockvalue")
    if locktype == SCORE_RULE and stage in rows and text_id in source:
        name = source.get(number(rows[stage], "name_lan_id") or -1, rows[stage].get("name", ""))
        if name and name not in source[text_id]:
            problems.append(f"lockdesc_lan_id: the {SOURCE_LANGUAGE} text does not name "
                            f"stage {stage} ({name})")
    return problems


def check(root):
    rows, where = read_rows(root / "content/tables")
    texts = read_texts(root / "content/texts")
    stage_order = {i: n for n, i in enumerate(i for i in rows if kind_of(i) == "stage")}
    problems = []
    for row_id, fields in rows.items():
        if kind_of(row_id) is None:
            continue
        found = rule_problems(row_id, fields, stage_order, rows)
        found += lock_text_problems(row_id, fields, rows, texts)
        problems += [f"{where[row_id]}: row {row_id}: {p}" for p in found]
    owned = reachable(rows)
    for row_id in rows:
        if kind_of(row_id) and row_id not in owned:
            problems.append(
                f"{where[row_id]}: row {row_id}: can never be unlocked from a new player's rows")
    skills = [i for i in rows if kind_of(i) == "skill"]
    for row_id in skills[SKILL_BOOK_SIZE:]:
        problems.append(f"{where[row_id]}: row {row_id}: the skill book shows only the first "
                        f"{SKILL_BOOK_SIZE} skills")
    return problems


def main(argv):
    root = Path(argv[1] if len(argv) > 1 else os.environ.get("TC_TEST_SOURCE_DIR", "."))
    problems = check(root.resolve())
    for problem in problems:
        print(problem, file=sys.stderr)
    print(f"{len(problems)} unlock problems" if problems
          else "every hero, skill and stage can be unlocked")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
