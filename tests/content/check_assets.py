#!/usr/bin/env python3
"""Fails, naming every file, when a picture, sprite, sound or effect the game asks for is missing,
or when a shipped sound or effect is played by no cue.

The names come from the content tables (every row's icon, a spider's web overlay, every hero's
frenzy picture and hit sound), from the cue list content/cues.txt (every sound and effect the
game plays) and from the fixed names the game code uses. A shipped sound or effect that nothing
plays is a fault unless content/cues.txt marks it with `unused sound NAME` or `unused effect NAME`.
Usage: check_assets.py [PROJECT_ROOT]   (default: $TC_TEST_SOURCE_DIR)
"""

import os
import re
import struct
import sys
from pathlib import Path

# Pictures the game picks by state rather than by a table row.
FIXED_ICONS = [
    "jianci_1_iconpkg", "jianci_2_iconpkg", "jianci_3_iconpkg", "penhuo_2_iconpkg",
    "xianjing_on_iconpkg", "xianjing_off_iconpkg", "chuansongmen_iconpkg",
]
# Stage list backgrounds, by sprite name.
FIXED_SPRITES = ["g1", "g4", "g5", "g6", "g7", "g8", "g9"]
CUES = "content/cues.txt"
CUE_LINE = re.compile(r"(sound|effect) +([a-z][a-z0-9_]*) *= *([A-Za-z0-9_{}]+)")
UNUSED_LINE = re.compile(r"unused +(sound|effect) +([A-Za-z0-9_]+)")
SPIDER_MONSTER_TYPE = 13
HERO_IDS = range(1, 100)
MONSTER_IDS = range(600, 1_000_000)
PNG_MAGIC = b"\x89PNG\r\n\x1a\n"
OGG_MAGIC = b"OggS"


def read_rows(tables):
    """Rows of every table source as {id: {field: value}}, with the file and line of each."""
    rows, where = {}, {}
    for path in sorted(tables.glob("*.txt")):
        current = None
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            text = line.split("#", 1)[0].strip()
            if not text:
                continue
            head = re.fullmatch(r"\[(\d+)\]", text)
            if head:
                current = int(head.group(1))
                rows.setdefault(current, {})
                where[current] = f"{path.name}:{number}"
            elif current is not None and "=" in text:
                field, value = (part.strip() for part in text.split("=", 1))
                rows[current][field] = value
    return rows, where


TEMPLATE_SPRITE = re.compile(r'^\s*sprite\s+"?([^"\s]+)"?\s*$')
CODE_SPRITE = re.compile(r'(?:SetSpriteName|SetSprite)\((?:[^,()]+,\s*)?"([^"]+)"\)')


def named_sprites(root):
    """(name, where) for every sprite a template or the game code names."""
    out = []
    for path in sorted((root / "content").glob("**/*.node")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            match = TEMPLATE_SPRITE.match(line)
            if match:
                out.append((match.group(1), f"{path.relative_to(root)}:{number}"))
    for path in sorted((root / "game").glob("**/*.cpp")):
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            for match in CODE_SPRITE.finditer(line):
                out.append((match.group(1), f"{path.relative_to(root)}:{number}"))
    return out


SOUND_TAKES = re.compile(r'\{"(\w+)_soundpkg",\s*(\d+)\}')


def sound_takes(root):
    """(name, where) for the extra takes of the sounds listed in SoundVariants.h."""
    path = root / "game/resources/SoundVariants.h"
    out = []
    if not path.exists():
        return out
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        for match in SOUND_TAKES.finditer(line):
            for take in range(2, int(match.group(2)) + 1):
                name = f"{match.group(1)}_{take}_soundpkg"
                out.append((name, f"{path.relative_to(root)}:{number}"))
    return out


def read_cues(root):
    """(cues, unused, problems): cues as (kind, cue, resource, where); unused as {(kind, name)}."""
    path = root / CUES
    if not path.is_file():
        return [], set(), [f"{CUES}: missing (the cue list)"]
    cues, unused, problems = [], set(), []
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        text = line.split("#", 1)[0].strip()
        if not text:
            continue
        cue, mark = CUE_LINE.fullmatch(text), UNUSED_LINE.fullmatch(text)
        if cue:
            cues.append((cue.group(1), cue.group(2), cue.group(3), f"{CUES}:{number}"))
        elif mark:
            unused.add((mark.group(1), mark.group(2)))
        else:
            problems.append(f"{CUES}:{number}: not a cue line: {text}")
    return cues, unused, problems


def wanted(root):
    """(kind, resource name, why) for everything the game can ask for."""
    rows, where = read_rows(root / "content/tables")
    cues, _, _ = read_cues(root)
    out = []
    for row_id, fields in sorted(rows.items()):
        icon = fields.get("icon", "")
        origin = f"{where[row_id]} row {row_id}"
        if icon:
            out.append(("icon", icon, origin))
        if row_id in HERO_IDS:
            for kind, cue, resource, _ in cues:
                if "{hero}" in resource:
                    out.append((kind, resource.replace("{hero}", str(row_id)),
                                f"{origin} (cue {cue})"))
            # Any hero may be given the frenzy ability, which swaps in this picture.
            if icon.endswith("_iconpkg"):
                out.append(("icon", icon[: -len("_iconpkg")] + "a_iconpkg", f"{origin} (frenzy)"))
        is_spider = fields.get("skill_type", "").strip() == str(SPIDER_MONSTER_TYPE)
        if row_id in MONSTER_IDS and is_spider and icon.endswith("_iconpkg"):
            out.append(("icon", icon[: -len("_iconpkg")] + "a_iconpkg", f"{origin} (web overlay)"))
    out += [("icon", name, "fixed name") for name in FIXED_ICONS]
    out += [("sprite", name, "stage background") for name in FIXED_SPRITES]
    out += [("sprite", name, where) for name, where in named_sprites(root)]
    out += [(kind, resource, f"{where} cue {cue}") for kind, cue, resource, where in cues
            if "{hero}" not in resource]
    out += [("sound", name, where) for name, where in sound_takes(root)]
    return out


def file_for(root, kind, name):
    if kind == "sound":
        return root / "assets/ResSound" / f"{name}.ogg"
    if kind == "effect":
        return root / "content/effects" / f"{name}.node"
    folder = "ResIcon" if kind == "icon" else "ResSprite"
    return root / "assets" / folder / f"{name}.png"


def problem_with(path, kind):
    """Why the file would not load, or None."""
    if not path.is_file():
        return "missing"
    head = path.read_bytes()[:24]
    if kind == "sound":
        return None if head.startswith(OGG_MAGIC) else "not an Ogg file"
    if kind == "effect":
        return None
    if not head.startswith(PNG_MAGIC) or len(head) < 24:
        return "not a PNG file"
    width, height = struct.unpack(">II", head[16:24])
    if kind == "icon" and (width < 64 or height < 64):
        return f"only {width}x{height} pixels"
    return None


def shipped(root):
    """(kind, name, path) of every sound and effect the game ships."""
    out = [("sound", p.stem, p) for p in sorted((root / "assets/ResSound").glob("*.ogg"))]
    out += [("effect", p.stem, p) for p in sorted((root / "content/effects").glob("*_effectpkg.node"))]
    return out


def check(root):
    _, unused, problems = read_cues(root)
    seen = set()
    for kind, name, why in wanted(root):
        if (kind, name) in seen:
            continue
        seen.add((kind, name))
        path = file_for(root, kind, name)
        problem = problem_with(path, kind)
        if problem:
            problems.append(f"{path.relative_to(root)}: {problem} ({name}, {why})")
    for kind, name, path in shipped(root):
        if (kind, name) not in seen and (kind, name) not in unused:
            problems.append(f"{path.relative_to(root)}: no cue plays this {kind} ({name}); "
                            f"add a cue to {CUES} or mark it 'unused {kind} {name}'")
    return problems


def main(argv):
    root = Path(argv[1] if len(argv) > 1 else os.environ.get("TC_TEST_SOURCE_DIR", "."))
    problems = check(root.resolve())
    for problem in problems:
        print(problem, file=sys.stderr)
    print(f"{len(problems)} asset problems" if problems else "every asset is present")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
