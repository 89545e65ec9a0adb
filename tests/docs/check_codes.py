#!/usr/bin/env python3
"""Fails when two kinds of finding share a code, when a code is missing from a manual page of
story2ini-check, or when the editor example would not read the report: a team talks about "W201",
and the manual pages are where a writer looks it up.

    check_codes.py SOURCE_ROOT"""
import json
import re
import sys
from pathlib import Path

CODE = re.compile(r'"([EWN]\d{3})"')
RETIRED = re.compile(r'\{"([EWN]\d{3})", Kind::')
PAGES = ["man/story2ini-check.1", "man/ja/story2ini-check.1"]


def main():
    root = Path(sys.argv[1])
    codes = []
    for rows in ["src/check/findings/finding_rows_errors.h", "src/check/findings/finding_rows_others.h"]:
        codes += CODE.findall((root / rows).read_text(encoding="utf-8"))
    codes += CODE.findall((root / "src/check/check_main.cpp").read_text(encoding="utf-8"))
    problems = [f"{c} is given to more than one kind" for c in sorted(set(codes)) if codes.count(c) > 1]
    if len(set(codes)) < 30:
        problems.append(f"only {len(set(codes))} codes found in the source")
    # A code retired when its kind's severity changed is never given again, and both pages say
    # which code took its place.
    retired = RETIRED.findall((root / "src/check/findings/retired_codes.h").read_text(encoding="utf-8"))
    if len(retired) < 2:
        problems.append(f"only {len(retired)} retired codes found in src/check/findings/retired_codes.h")
    problems += [f"{c} is retired but given to a kind" for c in retired if c in codes]
    for page, formerly in zip(PAGES, ["formerly", "以前の"]):
        text = (root / page).read_text(encoding="utf-8")
        problems += [f"{page}: {c} is not listed" for c in sorted(set(codes))
                     if not re.search(rf"^\.B {c}$|^\.TP\n\.B {c}\b", text, re.M)]
        flat = " ".join(text.split())
        problems += [f"{page}: retired {c} is not named as {formerly} {c}" for c in retired
                     if f"{formerly} {c}" not in flat]
    tasks = json.loads((root / "examples/vscode/tasks.json").read_text(encoding="utf-8"))
    for task in tasks["tasks"]:
        # A shell task's command line on each system (the page's task opens what it wrote).
        systems = [task] + [task.get(s, {}) for s in ("windows", "osx")]
        commands = ([t["command"] for t in systems if "command" in t]
                    if task["type"] == "shell" else [task["args"]])
        if any("--format=msvc" not in c for c in commands) or task["problemMatcher"] != "$msCompile":
            problems.append(f"examples/vscode/tasks.json: {task['label']} does not run the "
                            "Windows form into the $msCompile matcher")
        if task["type"] == "shell" and any("${" in c for c in commands):
            problems.append(f"examples/vscode/tasks.json: {task['label']} puts a name into the "
                            "shell's command, where a name could run as a command: pass it in "
                            "the environment")
    # Without it, VS Code opens a Shift_JIS story as UTF-8, and saving it then changes its bytes.
    settings = json.loads((root / "examples/vscode/settings.json").read_text(encoding="utf-8"))
    if settings.get("files.encoding") != "shiftjis":
        problems.append("examples/vscode/settings.json: the story is not opened as Shift_JIS")
    if problems:
        sys.exit("\n".join(problems))
    print(f"{len(set(codes))} codes, each given once and listed in {' and '.join(PAGES)}; "
          "the editor example reads them")


if __name__ == "__main__":
    main()
