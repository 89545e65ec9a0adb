#!/usr/bin/env python3
"""Runs two builds of story2ini and story2ini-check over the same stories and tells every story on
which they differ: story.ini and what story2ini prints, and the checker's report (both forms, both
languages, --list, --all, --like) and exit status.

    compare_builds.py OLD_FOLDER NEW_FOLDER STORY_OR_FOLDER...

Each folder holds the two programs (a build folder, or a copy of an older build's). Every story
is also compared, with --like, with the story after it in sorted order. The stories the unit tests
give the checker are kept by running them with STORY2INI_KEEP_STORIES=folder. Exit status 1 when
any run differs; the differences are listed, each with the options and the story's path.
"""
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys
import tempfile

CHECK_RUNS = [
    ([], "C"),
    (["--all"], "C"),
    (["--list"], "C"),
    (["--format=msvc"], "C"),
    ([], "ja_JP.UTF-8"),
    (["--list", "--all"], "ja_JP.UTF-8"),
]
LIKE_RUNS = [([], "C"), (["--list"], "C"), ([], "ja_JP.UTF-8")]
TIMEOUT = 60


def run(cmd, cwd, lang, piped=None):
    """One run; `piped`: bytes given through a pipe (else no standard input)."""
    env = {"PATH": os.environ.get("PATH", ""), "LC_ALL": lang}
    stdin = subprocess.DEVNULL if piped is None else None
    try:
        p = subprocess.run(cmd, cwd=cwd, env=env, stdin=stdin, input=piped, capture_output=True,
                           timeout=TIMEOUT)
        return p.returncode, p.stdout, p.stderr
    except subprocess.TimeoutExpired:
        return "timeout", b"", b""


def digest(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(repr(p).encode() if not isinstance(p, bytes) else p)
        h.update(b"\0")
    return h.hexdigest()


def outcomes(folder, story, partner):
    """Every run of one build on one story, as a list of (what, digest, shown)."""
    out = []
    with tempfile.TemporaryDirectory() as work:
        shutil.copyfile(story, os.path.join(work, "story.txt"))
        status, stdout, stderr = run([os.path.join(folder, "story2ini")], work, "C")
        ini = b""
        if os.path.exists(os.path.join(work, "story.ini")):
            with open(os.path.join(work, "story.ini"), "rb") as f:
                ini = f.read()
        out.append(("story2ini", digest(status, stdout, stderr, ini), (status, stdout[:400])))
        check = os.path.join(folder, "story2ini-check")
        for options, lang in CHECK_RUNS:
            r = run([check] + options + ["story.txt"], work, lang)
            out.append((f"check {' '.join(options)} LC_ALL={lang}", digest(*r), r[:2]))
        with open(story, "rb") as f:
            r = run([check, "/dev/stdin"], work, "C", piped=f.read())
        out.append(("check - (a pipe)", digest(*r), r[:2]))
        if partner is not None:
            shutil.copyfile(partner, os.path.join(work, "original.txt"))
            for options, lang in LIKE_RUNS:
                r = run([check, "--like=original.txt"] + options + ["story.txt"], work, lang)
                out.append((f"check --like {' '.join(options)} LC_ALL={lang} (original {partner})",
                            digest(*r), r[:2]))
    return out


def stories_in(paths):
    found = []
    for p in paths:
        if os.path.isdir(p):
            for root, _, files in os.walk(p):
                found += [os.path.join(root, f) for f in files]
        else:
            found.append(p)
    return sorted(set(found))


def compare(old, new, story, partner):
    a = outcomes(old, story, partner)
    b = outcomes(new, story, partner)
    return [(story, x[0], x[2], y[2]) for x, y in zip(a, b) if x[1] != y[1]]


def main():
    if len(sys.argv) < 4:
        print(__doc__, file=sys.stderr)
        return 2
    old, new = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    stories = stories_in(sys.argv[3:])
    partners = stories[1:] + stories[:1]
    differences = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for found in pool.map(lambda sp: compare(old, new, *sp), zip(stories, partners)):
            differences += found
    for story, what, before, after in differences:
        print(f"DIFFERS {story}: {what}\n  old: {before!r}\n  new: {after!r}")
    print(f"{len(stories)} stories, {len(differences)} runs differ")
    return 1 if differences else 0


if __name__ == "__main__":
    sys.exit(main())
