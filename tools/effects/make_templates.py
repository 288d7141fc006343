#!/usr/bin/env python3
"""Writes content/effects/<name>_effectpkg.node for every recipe in recipes.py.

Usage: make_templates.py [--out FOLDER] [--check]
  --check  writes nothing; fails naming every template that differs from its recipe.
"""

import argparse
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from recipes import all_effects  # noqa: E402

ROOT = Path(__file__).resolve().parents[2]
OUT = ROOT / "content" / "effects"


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", type=Path, default=OUT, help="output folder")
    parser.add_argument("--check", action="store_true", help="compare instead of writing")
    args = parser.parse_args(argv)
    effects = all_effects()
    names = [effect.name for effect in effects]
    repeated = sorted({name for name in names if names.count(name) > 1})
    if repeated:
        sys.exit("effect named twice: " + ", ".join(repeated))
    stale = []
    for effect in effects:
        path = args.out / f"{effect.name}_effectpkg.node"
        text = effect.text()
        if args.check:
            if not path.is_file() or path.read_text(encoding="utf-8") != text:
                stale.append(path.name)
        else:
            path.parent.mkdir(parents=True, exist_ok=True)
            path.write_text(text, encoding="utf-8")
    if stale:
        print("templates differ from their recipes: " + ", ".join(stale), file=sys.stderr)
        return 1
    print(f"{len(effects)} effect templates {'match' if args.check else 'in ' + str(args.out)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
