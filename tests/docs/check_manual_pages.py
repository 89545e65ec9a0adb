#!/usr/bin/env python3
"""Renders manual pages with the system's man at 80 columns, as a reader's terminal shows them,
and fails on a line wider than 80 display columns (a full-width character counts 2), on any
warning from troff, and on what a Japanese page shows by mistake: a hyphen that ends a line after
a Japanese character (troff breaking where it should not), and a space between a Japanese
character and the punctuation around it (a request or a source line break inside a sentence),
and, rendered at 72, 80, 90, 100 and 120 columns, an English word that troff hyphenated across
two lines (a Japanese page is not hyphenated: its readers take "er-" and "ror" for two words).

    check_manual_pages.py PAGE...

Exits 77 (skipped) when man or groff is missing."""
import os
import shutil
import subprocess
import sys
import re
import unicodedata

WIDTH = 80
# Hyphenation falls elsewhere at every width: a Japanese page is rendered at each of these.
SPLIT_WIDTHS = (72, 80, 90, 100, 120)

# Japanese characters: kana, kanji, full-width forms and the ideographic punctuation.
JAPANESE = "\u3000-\u30ff\u3400-\u9fff\uff00-\uffef"
PUNCTUATION = "、。，．・：；？！）」』】"
# (A finding's code after its sentence is set off by a space, as the program prints it.)
STRAY_SPACE = re.compile(f"[{JAPANESE}] [{PUNCTUATION}]|[、。] (?!\\[[EWN]\\d{{3}}\\])|[（「『【] ")
LOST_HYPHEN = re.compile(f"[{JAPANESE}]-$")
# troff's hyphenation mark (U+2010) after a letter at the end of a line.
SPLIT_WORD = re.compile("[A-Za-z]\u2010$")


def columns(line):
    return sum(2 if unicodedata.east_asian_width(c) in ("W", "F") else 1 for c in line)


def render(page, width):
    """The page as man shows it at `width` columns: its lines without overstrikes, what troff
    warned, and man's exit status."""
    env = dict(os.environ, MANWIDTH=str(width), LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    env.pop("MANPAGER", None)
    env["PAGER"] = "cat"
    r = subprocess.run(["man", "--warnings", "-l", page], env=env, capture_output=True)
    text = r.stdout.decode("utf-8")
    # Bold and underline are overstrikes: a character, a backspace, a character.
    plain = []
    for line in text.split("\n"):
        out = []
        for c in line:
            if c == "\b":
                if out:
                    out.pop()
                continue
            out.append(c)
        plain.append("".join(out))
    return text, plain, r


def main(pages):
    if not shutil.which("man") or not shutil.which("groff"):
        print("skipped: man and groff are needed to render the manual pages")
        return 77
    failed = False
    for page in pages:
        if "/ja/" in page:
            for width in SPLIT_WIDTHS:
                for n, line in enumerate(render(page, width)[1], 1):
                    if SPLIT_WORD.search(line.rstrip()):
                        print(f"{page}: at {width} columns, rendered line {n} splits a word: "
                              f"{line.strip()[-40:]}")
                        failed = True
        text, plain, r = render(page, WIDTH)
        warnings = [l for l in r.stderr.decode("utf-8", "replace").split("\n") if l.strip()]
        if r.returncode != 0 or not text.strip():
            print(f"{page}: man failed ({r.returncode})")
            failed = True
        for w in warnings:
            print(f"{page}: {w}")
            failed = True
        for n, line in enumerate(plain, 1):
            if columns(line) > WIDTH:
                print(f"{page}: rendered line {n} is {columns(line)} columns wide: {line.strip()[:60]}")
                failed = True
            if STRAY_SPACE.search(line.rstrip()):
                print(f"{page}: rendered line {n} has a stray space in Japanese text: {line.strip()[:60]}")
                failed = True
            if LOST_HYPHEN.search(line.rstrip()):
                print(f"{page}: rendered line {n} ends in a hyphen after Japanese text: {line.strip()[:60]}")
                failed = True
    if not failed:
        print(f"{len(pages)} manual pages render within {WIDTH} columns, without a warning")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
