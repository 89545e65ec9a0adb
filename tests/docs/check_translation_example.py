#!/usr/bin/env python3
"""Runs story2ini-check --like on the translation example and fails when a line of its report is
not in the README that shows it: README.md the English GNU form and --list, README.ja.md the
Japanese Windows form.

    check_translation_example.py CHECKER SOURCE_ROOT

STORY2INI_RUNNER, when set, is put before the program (an emulator)."""
import os
import re
import shlex
import subprocess
import sys
from pathlib import Path


def as_characters(line):
    """A report line as a host with code page 932 shows it: a host whose C library lacks it (an
    emulated system's) shows the story's bytes as \\xNN, a second byte that is ASCII as itself."""
    out, i = [], 0
    while i < len(line):
        if not re.match(r"\\x[0-9A-F]{2}", line[i:i + 4]):
            out.append(line[i])
            i += 1
            continue
        data = bytearray()
        expect_trail = False  # the last byte is a lead byte waiting for its second half
        while True:
            if re.match(r"\\x[0-9A-F]{2}", line[i:i + 4]):
                byte = int(line[i + 2:i + 4], 16)
                i += 4
            elif expect_trail and i < len(line) and 0x40 <= ord(line[i]) < 0x7F:
                byte = ord(line[i])
                i += 1
            else:
                break
            data.append(byte)
            expect_trail = not expect_trail and (0x81 <= byte <= 0x9F or 0xE0 <= byte <= 0xFC)
        out.append(data.decode("cp932", errors="replace"))
    return "".join(out)


def report(checker, folder, options, language):
    env = dict(os.environ, LC_ALL=language, LANG=language)
    runner = shlex.split(os.environ.get("STORY2INI_RUNNER", ""))
    r = subprocess.run([*runner, checker, "--like=original.txt", *options], cwd=folder,
                       capture_output=True, env=env)
    return r.returncode, [as_characters(line) for line in r.stdout.decode("utf-8").splitlines()]


def main():
    checker, root = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2])
    folder = root / "examples" / "translation"
    problems = []
    for document, options, language, status in [
            ("README.md", [], "C", 2), ("README.md", ["--list"], "C", 2),
            ("README.ja.md", ["--format=msvc"], "ja_JP.UTF-8", 2)]:
        text = (root / document).read_text(encoding="utf-8")
        got_status, lines = report(checker, folder, options, language)
        if got_status != status:
            problems.append(f"{options} {language}: exit status {got_status}, not {status}")
        shown = lines[:3] if "--list" in options else lines
        problems += [f"{document}: not shown: {line}" for line in shown
                     if f"    {line}\n" not in text]
        if not lines:
            problems.append(f"{options} {language}: no report")
    if problems:
        sys.exit("\n".join(problems))
    print("the translation example reports as README.md and README.ja.md show it")


if __name__ == "__main__":
    main()
