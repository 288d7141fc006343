#!/usr/bin/env python3
"""Puts the faces the game draws with into the built asset folder's Fonts/ for a build without
fontconfig: Noto Sans, Noto Sans Devanagari and each regional face of the Noto Sans CJK
collections, cut to the characters the game's content uses (the whole face when cutting
fails). Fonts/fonts.txt lists them, a face a line: family|regular or bold|file|index.

bundle-fonts.py CONTENT_DIR OUT_DIR
"""
import pathlib
import shutil
import subprocess
import sys

NOTO = "/usr/share/fonts/truetype/noto/"
WHOLE = [
    ("Noto Sans", "regular", "NotoSans-Regular.ttf"),
    ("Noto Sans", "bold", "NotoSans-Bold.ttf"),
    ("Noto Sans Devanagari", "regular", "NotoSansDevanagari-Regular.ttf"),
    ("Noto Sans Devanagari", "bold", "NotoSansDevanagari-Bold.ttf"),
]
CJK_COLLECTIONS = {
    "Regular": "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
    "Bold": "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc",
}
# Face index of each region inside the collections, and the text file of its language. The
# Simplified Chinese face is every language's fallback, so it keeps every character of the
# content; the others keep those of their own language (the rest falls back to it).
CJK_REGIONS = {"JP": (0, "ja.txt"), "KR": (1, "ko.txt"), "SC": (2, None), "TC": (3, "zh-Hant.txt")}


def content_characters(content: pathlib.Path, only: str = None) -> str:
    chars = set()
    for path in sorted(content.rglob("*")):
        if only and path.name != only:
            continue
        if path.is_file() and path.suffix in (".txt", ".node", ".ini"):
            chars.update(path.read_text(encoding="utf-8"))
    # Everything printable of ASCII and Latin-1 too, for numbers, names and the console.
    chars.update(chr(c) for c in range(0x20, 0x7F))
    chars.update(chr(c) for c in range(0xA0, 0x100))
    return "".join(sorted(c for c in chars if c.isprintable()))


def characters_file(path: pathlib.Path, text: str) -> pathlib.Path:
    """`text` in `path`, written only when it changed (later steps compare times)."""
    if not path.exists() or path.read_text(encoding="utf-8") != text:
        path.write_text(text, encoding="utf-8")
    return path


def up_to_date(out: pathlib.Path, *inputs: pathlib.Path) -> bool:
    return out.exists() and all(out.stat().st_mtime >= p.stat().st_mtime for p in inputs)


def cut(source: pathlib.Path, index: int, text_file: pathlib.Path, target: pathlib.Path) -> bool:
    """Face `index` of `source` cut to the characters of `text_file`; false when it fails."""
    if up_to_date(target, source, text_file) and target.stat().st_size > 0:
        return True
    command = ["hb-subset", f"--face-index={index}", f"--text-file={text_file}", "--no-hinting",
               "--desubroutinize", f"--output-file={target}", str(source)]
    if subprocess.run(command, check=False).returncode == 0 and target.exists():
        return target.stat().st_size > 0
    target.unlink(missing_ok=True)
    return False


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    content = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    listing = []
    text_file = characters_file(out / "characters.txt", content_characters(content))
    for family, weight, name in WHOLE:
        source = pathlib.Path(NOTO + name)
        if not cut(source, 0, text_file, out / name):
            shutil.copyfile(source, out / name)
        listing.append(f"{family}|{weight}|{name}|0")
    for weight, collection in CJK_COLLECTIONS.items():
        for region, (index, language) in CJK_REGIONS.items():
            family = f"Noto Sans CJK {region}"
            target = out / f"NotoSansCJK{region}-{weight}.otf"
            region_text = text_file
            if language:
                region_text = characters_file(out / f"characters-{region}.txt",
                                              content_characters(content / "texts", language))
            if cut(pathlib.Path(collection), index, region_text, target):
                listing.append(f"{family}|{weight.lower()}|{target.name}|0")
                continue
            print(f"bundle-fonts: cannot cut face {index} of {collection}; shipping it whole",
                  file=sys.stderr)
            whole = out / pathlib.Path(collection).name
            if not up_to_date(whole, pathlib.Path(collection)):
                shutil.copyfile(collection, whole)
            listing.append(f"{family}|{weight.lower()}|{whole.name}|{index}")
    characters_file(out / "fonts.txt", "\n".join(listing) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main())
