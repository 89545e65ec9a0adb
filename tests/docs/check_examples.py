#!/usr/bin/env python3
"""Converts every before/after pair under examples/rules with the built program and fails when a
story.ini differs from the one kept beside its story.txt; then fails when a pair that a document
can show as text (UTF-8, or Shift_JIS as a Japanese game reads it, with short lines) is missing
from one of the documents named.

    check_examples.py PROGRAM SOURCE_ROOT DOCUMENT...

STORY2INI_RUNNER, when set, is put before the program (an emulator)."""
import os
import shlex
import shutil
import subprocess
import sys
import tempfile
from pathlib import Path


def showable(data):
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        try:
            text = data.decode("cp932")
        except UnicodeDecodeError:
            return None
    if any(ord(c) < 0x20 and c not in "\r\n" for c in text):
        return None
    if any(len(line) > 80 for line in text.split("\n")):
        return None
    return text.replace("\r\n", "\n")


def main():
    program, root, documents = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2]), sys.argv[3:]
    runner = shlex.split(os.environ.get("STORY2INI_RUNNER", ""))
    pairs = sorted((root / "examples" / "rules").glob("*.story.txt"))
    if not pairs:
        sys.exit("no pairs under examples/rules")
    texts = {d: (root / d).read_text(encoding="utf-8") for d in documents}
    failures = []
    for txt in pairs:
        name = txt.name[: -len(".story.txt")]
        ini = txt.with_name(name + ".story.ini")
        with tempfile.TemporaryDirectory() as work:
            shutil.copy(txt, Path(work) / "story.txt")
            r = subprocess.run(runner + [program], cwd=work, capture_output=True)
            got = (Path(work) / "story.ini").read_bytes()
        if r.returncode != 0 or r.stdout:
            failures.append(f"{name}: status {r.returncode}, output {r.stdout!r}")
        if got != ini.read_bytes():
            failures.append(f"{name}: story.ini differs from {ini.relative_to(root)}")
        before, after = showable(txt.read_bytes()), showable(ini.read_bytes())
        if before is None or after is None:
            continue
        for d, text in texts.items():
            for label, block in (("story.txt", before), ("story.ini", after)):
                if block not in text:
                    failures.append(f"{d}: the {label} of {name} is not shown as it is")
    if failures:
        sys.exit("\n".join(failures))
    print(f"{len(pairs)} pairs convert as kept; the documents show every pair they can")


if __name__ == "__main__":
    main()
