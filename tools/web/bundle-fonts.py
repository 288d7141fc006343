#!/usr/bin/env python3
"""Puts the faces the game draws with into the built asset folder's Fonts/ for a build without
fontconfig: Noto Sans and Noto Sans Devanagari whole, and each regional face of the Noto Sans
CJK collections cut to the characters the game's content uses (the whole collection when
cutting fails). Fonts/fonts.txt lists them, a face a line: family|regular or bold|file|index.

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
# Face index of each region inside the collections.
CJK_REGIONS = {"JP": 0, "KR": 1, "SC": 2, "TC": 3}


def content_characters(content: pathlib.Path) -> str:
    chars = set()
    for path in sorted(content.rglob("*")):
        if path.is_file() and path.suffix in (".txt", ".node", ".ini"):
            chars.update(path.read_text(encoding="utf-8"))
    # Everything printable of ASCII too, for numbers, names and the developer console.
    chars.update(chr(c) for c in range(0x20, 0x7F))
    return "".join(sorted(c for c in chars if c.isprintable()))


def up_to_date(out: pathlib.Path, *inputs: pathlib.Path) -> bool:
    return out.exists() and all(out.stat().st_mtime >= p.stat().st_mtime for p in inputs)


def main() -> int:
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    content = pathlib.Path(sys.argv[1])
    out = pathlib.Path(sys.argv[2])
    out.mkdir(parents=True, exist_ok=True)
    listing = []
    for family, weight, name in WHOLE:
        if not up_to_date(out / name, pathlib.Path(NOTO + name)):
            shutil.copyfile(NOTO + name, out / name)
        listing.append(f"{family}|{weight}|{name}|0")
    text_file = out / "characters.txt"
    text = content_characters(content)
    if not text_file.exists() or text_file.read_text(encoding="utf-8") != text:
        text_file.write_text(text, encoding="utf-8")
    for weight, collection in CJK_COLLECTIONS.items():
        for region, index in CJK_REGIONS.items():
            family = f"Noto Sans CJK {region}"
            target = out / f"NotoSansCJK{region}-{weight}.otf"
            if not up_to_date(target, pathlib.Path(collection), text_file):
                command = ["hb-subset", f"--face-index={index}", f"--text-file={text_file}",
                           "--no-hinting", "--desubroutinize", f"--output-file={target}",
                           collection]
                if subprocess.run(command, check=False).returncode != 0:
                    target.unlink(missing_ok=True)
            if target.exists() and target.stat().st_size > 0:
                listing.append(f"{family}|{weight.lower()}|{target.name}|0")
                continue
            print(f"bundle-fonts: cannot cut face {index} of {collection}; shipping it whole",
                  file=sys.stderr)
            whole = out / pathlib.Path(collection).name
            if not up_to_date(whole, pathlib.Path(collection)):
                shutil.copyfile(collection, whole)
            listing.append(f"{family}|{weight.lower()}|{whole.name}|{index}")
    (out / "fonts.txt").write_text("\n".join(listing) + "\n", encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main())
