#!/usr/bin/env python3
"""Fails when a source file has no room in CONTRIBUTING.md's map, when the system layer
(src/platform/) includes a header of the checker (src/check/), or when a folder of the checker
includes one of a folder above it: the arrows run downward only.

    check_map.py SOURCE_ROOT"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)
# The checker's folders from the bottom: each includes only its own and those below. The files
# at the top of src/check/ (the run, its command line) and host/ (the systems) stand above all.
LAYERS = ["bytes", "findings", "reader", "walk", "checks", "like", "output"]


def layer_of(path):
    """The layer of a path under src/check/ ("check/walk/walk.h" or a file's), top: len(LAYERS)."""
    parts = path.split("/")
    return LAYERS.index(parts[1]) if len(parts) > 2 and parts[1] in LAYERS else len(LAYERS)


def main():
    root = Path(sys.argv[1])
    contributing = (root / "CONTRIBUTING.md").read_text(encoding="utf-8")
    sources = sorted(p for p in (root / "src").rglob("*") if p.suffix in (".cpp", ".h"))
    problems = [f"{p.relative_to(root)} has no room in CONTRIBUTING.md"
                for p in sources if p.stem not in contributing]
    for p in (root / "src/platform").glob("*"):
        for header in INCLUDE.findall(p.read_text(encoding="utf-8")):
            if header.startswith("check/"):
                problems.append(f"{p.relative_to(root)} includes {header}, above the system layer")
    for p in (root / "src/check").rglob("*"):
        if p.suffix not in (".cpp", ".h"):
            continue
        own = layer_of(str(p.relative_to(root / "src")))
        for header in INCLUDE.findall(p.read_text(encoding="utf-8")):
            if header.startswith("check/") and layer_of(header) > own:
                problems.append(f"{p.relative_to(root)} includes {header}, a layer above its own")
    if problems:
        sys.exit("\n".join(problems))
    print(f"{len(sources)} source files, each in the map; src/platform/ includes nothing of the "
          "checker; the checker's folders include only downward")


if __name__ == "__main__":
    main()
