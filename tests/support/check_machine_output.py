#!/usr/bin/env python3
"""Runs story2ini-check with --format=json and --format=sarif over the examples and a few stories
of every kind of trouble, in both languages, and validates what it writes: each JSON line against
our schema (tests/support/check_json.schema.json), the SARIF log against the SARIF 2.1.0 schema
that the SARIF multitool's npm package ships (installed by .ci/run into STORY2INI_SARIF_TOOLS,
not copied here), and with the multitool's own validate. Outside CI a missing validator skips
the test (exit status 77) and says so.

    check_machine_output.py STORY2INI_CHECK SOURCE_ROOT WORK_FOLDER"""
import json
import os
import shutil
import subprocess
import sys
from pathlib import Path

SKIP = 77


def missing(what):
    if os.environ.get("CI"):
        sys.exit(f"{what} is missing, and CI must validate the checker's JSON and SARIF")
    print(f"skipped: {what} is missing (.ci/run installs it)")
    sys.exit(SKIP)


def stories(work):
    """The stories, each a list of arguments naming its files; the current folder is `work`."""
    (work / "orig").mkdir(exist_ok=True)
    files = {
        "zero.txt": b"[story]\n\x82\xa0a\x00b\n",
        "many.txt": b"[story]\n" + b"\xff\n" * 30,
        "long.txt": b"[story]\n[c]\n" + b"a" * 2100 + b"\n",
        "dup.txt": b"[story]\n[a]\n[a]\ny\n",
        "utf8.txt": "[story]\n\u3042\u3044\n[\u7ae0 1]\n".encode(),
        "orig/dup.txt": b"[story]\n[a]\none\ntwo\n",
        "ch 1.txt": b"[story]\n; note\n",
    }
    for name, data in files.items():
        (work / name).write_bytes(data)
    names = [n for n in files if "/" not in n]
    return [[n] for n in names] + [names + ["gone.txt"], ["--like=orig", "dup.txt", "zero.txt"]]


def main():
    program, root, work = sys.argv[1], Path(sys.argv[2]), Path(sys.argv[3])
    try:
        import jsonschema
    except ImportError:
        missing("Python's jsonschema (Debian: python3-jsonschema)")
    tools = Path(os.environ.get("STORY2INI_SARIF_TOOLS", "/nonexistent"))
    sarif_schema = tools / "node_modules/@microsoft/sarif-multitool-linux/sarif-2.1.0.json"
    multitool = tools / "node_modules/.bin/sarif-multitool"
    if not sarif_schema.exists() or not multitool.exists():
        missing(f"the SARIF multitool (npm @microsoft/sarif-multitool in {tools})")
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    ours = json.loads((root / "tests/support/check_json.schema.json").read_text(encoding="utf-8"))
    json_check = jsonschema.Draft202012Validator(ours)
    sarif = json.loads(sarif_schema.read_text(encoding="utf-8"))
    sarif_check = jsonschema.validators.validator_for(sarif)(sarif)
    problems, logs, objects = [], 0, 0
    examples = [str(p) for p in sorted((root / "examples").rglob("*.txt"))]
    runs = stories(work) + [[e] for e in examples]
    for args in runs:
        for lang in ["C", "ja_JP.UTF-8"]:
            env = dict(os.environ, LC_ALL=lang)
            for extra in [["--format=json"], ["--format=json", "--list"], ["--format=sarif"]]:
                p = subprocess.run([program, *extra, *args], cwd=work, env=env,
                                   capture_output=True, timeout=60)
                where = f"{' '.join(extra + args)} ({lang})"
                if p.returncode not in (0, 1, 2):
                    problems.append(f"{where}: exit status {p.returncode}")
                    continue
                text = p.stdout.decode("utf-8")
                if extra[-1] == "--format=sarif":
                    log = json.loads(text)
                    problems += [f"{where}: {e.message}" for e in sarif_check.iter_errors(log)]
                    path = work / f"log{logs}.sarif"
                    path.write_text(text, encoding="utf-8")
                    logs += 1
                    continue
                for line in text.splitlines():
                    objects += 1
                    problems += [f"{where}: {e.message}"
                                 for e in json_check.iter_errors(json.loads(line))]
    # The multitool's own look at every log: its rules about what a log holds.
    check = subprocess.run([str(multitool), "validate", *sorted(str(p) for p in work.glob("*.sarif")),
                            "--level", "Error"], capture_output=True, timeout=600)
    if check.returncode != 0 or b"error" in check.stdout.lower().replace(b"0 error", b""):
        problems.append("the SARIF multitool refuses a log:\n" + check.stdout.decode(errors="replace"))
    if problems:
        sys.exit("\n".join(problems[:50]))
    print(f"{objects} JSON lines and {logs} SARIF logs from {len(runs)} runs are valid")


if __name__ == "__main__":
    main()
