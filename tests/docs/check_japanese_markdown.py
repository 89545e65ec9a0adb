#!/usr/bin/env python3
"""Fails on a Japanese paragraph of a Markdown document broken across source lines: Markdown
joins the lines with a space, which shows as a stray space in the middle of a Japanese sentence.
Code blocks, tables, headings and list items are left alone; a list item's own continuation
lines are not (they are joined the same way).

    check_japanese_markdown.py DOCUMENT..."""
import re
import sys
from pathlib import Path

JAPANESE = re.compile("[\u3040-\u30ff\u3400-\u9fff\uff00-\uffef]")


def broken_paragraphs(text):
    found = []
    in_code = False
    previous = ""  # the line before, when it was text that a following line would continue
    for n, line in enumerate(text.split("\n"), 1):
        stripped = line.strip()
        if stripped.startswith("```"):
            in_code = not in_code
            previous = ""
            continue
        if in_code or line.startswith("    ") or line.startswith("\t"):
            previous = ""
            continue
        starts_block = (not stripped or stripped.startswith(("#", "|", ">", "<")) or
                        re.match(r"^([-*+]|\d+\.)\s", stripped) is not None)
        if previous and not starts_block and (JAPANESE.search(previous) or JAPANESE.search(stripped)):
            found.append(f"line {n}: continues the line before: {stripped[:40]}")
        previous = "" if not stripped or stripped.startswith(("#", "|")) else stripped
    return found


def main(documents):
    failed = False
    for document in documents:
        for problem in broken_paragraphs(Path(document).read_text(encoding="utf-8")):
            print(f"{document}: {problem}")
            failed = True
    if not failed:
        print(f"{len(documents)} documents: every Japanese paragraph is one source line")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
