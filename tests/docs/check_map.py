#!/usr/bin/env python3
"""Fails when a source file has no room in CONTRIBUTING.md's map, or when the system layer
(src/platform/) includes a header of the checker (src/check/): the arrows run downward only.

    check_map.py SOURCE_ROOT"""
import re
import sys
from pathlib import Path

INCLUDE = re.compile(r'^#include "([^"]+)"', re.M)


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
    if problems:
        sys.exit("\n".join(problems))
    print(f"{len(sources)} source files, each in the map; src/platform/ includes nothing of the checker")


if __name__ == "__main__":
    main()
