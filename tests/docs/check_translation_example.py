#!/usr/bin/env python3
"""Runs story2ini-check --like on the translation example and fails when a line of its report is
not in the README that shows it: README.md the English GNU form and --list, README.ja.md the
Japanese Windows form.

    check_translation_example.py CHECKER SOURCE_ROOT"""
import os
import subprocess
import sys
from pathlib import Path


def report(checker, folder, options, language):
    env = dict(os.environ, LC_ALL=language, LANG=language)
    r = subprocess.run([checker, "--like=original.txt", *options], cwd=folder, capture_output=True,
                       env=env)
    return r.returncode, r.stdout.decode("utf-8").splitlines()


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
