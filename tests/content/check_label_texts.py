#!/usr/bin/env python3
"""Fails, naming file, line and text, when a template label would show the same words to every
player: a label text with letters must be the Simplified Chinese text of a label row (id 2000
to 2999) that every language has, or be marked as fixed text by a comment line
"# fixed text" right above its `text` line (a name, a symbol).
Usage: check_label_texts.py [PROJECT_ROOT]   (default: $TC_TEST_SOURCE_DIR)
"""

import os
import re
import sys
import unicodedata
from pathlib import Path

SOURCE_LANGUAGE = "zh-Hans"
LABEL_ROWS = range(2000, 3000)
ROW = re.compile(r"^(\d+)\s*=\s*(.*)$")
TEXT = re.compile(r'^\s*text\s+"((?:[^"\\]|\\.)*)"\s*$')
FIXED_MARK = "# fixed text"


def read_texts(path):
    """{id: text} of one language file."""
    texts = {}
    for line in path.read_text(encoding="utf-8").splitlines():
        match = ROW.match(line.strip())
        if match:
            texts[int(match.group(1))] = match.group(2)
    return texts


def has_letters(text):
    return any(unicodedata.category(ch).startswith("L") for ch in text)


def label_texts(template):
    """(line number, text, marked fixed) for every label text of a template."""
    lines = template.read_text(encoding="utf-8").splitlines()
    found = []
    in_label = False
    for number, line in enumerate(lines, 1):
        stripped = line.strip()
        if stripped.startswith("component "):
            in_label = stripped == "component Label"
            continue
        if stripped.startswith("node "):
            in_label = False
            continue
        match = TEXT.match(line)
        if in_label and match:
            fixed = number >= 2 and lines[number - 2].strip().startswith(FIXED_MARK)
            found.append((number, match.group(1).replace('\\"', '"'), fixed))
    return found


def problems(root):
    texts_dir = root / "content" / "texts"
    languages = {path.stem: read_texts(path) for path in sorted(texts_dir.glob("*.txt"))}
    source = languages.get(SOURCE_LANGUAGE, {})
    by_text = {}
    for row, text in source.items():
        if row in LABEL_ROWS:
            by_text.setdefault(text, row)
    out = []
    for template in sorted((root / "content" / "ui").glob("*_uipkg.node")):
        for number, text, fixed in label_texts(template):
            if fixed or not text or not has_letters(text):
                continue
            where = f"content/ui/{template.name}:{number}"
            row = by_text.get(text)
            if row is None:
                out.append(f'{where}: label text "{text}" has no label row (2000 to 2999) in '
                           f'{SOURCE_LANGUAGE}.txt and is not marked "{FIXED_MARK}"')
                continue
            missing = [code for code, rows in languages.items() if row not in rows]
            if missing:
                out.append(f'{where}: label text "{text}" (row {row}) is missing in '
                           + ", ".join(f"{code}.txt" for code in missing))
    return out


def main():
    root = Path(sys.argv[1] if len(sys.argv) > 1 else os.environ.get("TC_TEST_SOURCE_DIR", "."))
    found = problems(root)
    for line in found:
        print(line)
    if found:
        print(f"{len(found)} label texts are shown untranslated", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
