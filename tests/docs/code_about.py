#!/usr/bin/env python3
"""The explanation of every code, in both languages, as the checker's page lists them: made from
the manual pages' lists of findings, so that they are written once. Without arguments, checks that
src/check/findings/code_about.cpp is what the manual pages make (a test); with --write, writes it."""
import pathlib
import re
import sys
import unicodedata

ROOT = pathlib.Path(__file__).resolve().parents[2]
TARGET = ROOT / "src/check/findings/code_about.cpp"


def plain(line):
    """A line of roff as the text it shows (None for a request that shows none)."""
    if re.match(r"^\.(BR|RB|IR|RI|BI|IB) ", line):
        text = "".join(p.strip('"') for p in re.findall(r'"[^"]*"|\S+', line[4:]))
    elif line.startswith((".B ", ".I ")):
        text = line[3:].strip('"')
    elif line.startswith("."):
        return None
    else:
        text = line
    text = re.sub(r"\\f[BIRP]", "", text)
    for roff, shown in (("\\-", "-"), ("\\(em", "\u2014"), ("\\(lq", "\u201c"),
                        ("\\(rq", "\u201d"), ("\\(aq", "'"), ("\\&", ""), ("\\e", "\\")):
        text = text.replace(roff, shown)
    return text


def codes_of(page):
    """Each code of the page's list of findings, with its paragraph."""
    lines = page.read_text(encoding="utf-8").split("\n")
    start = next(i for i, l in enumerate(lines) if l.startswith(".SH") and
                 ("FINDINGS" in l or "指摘" in l))
    found, code, words = {}, None, []
    for line in lines[start + 1:] + [".SH"]:
        heading = re.match(r"^\.B ([EWN]\d{3})$", line)
        if heading or line.startswith((".SH", ".TP", ".PP", ".P")):
            if code:
                found[code] = " ".join(words).strip()
            code, words = (heading.group(1) if heading else None), []
            if line.startswith(".SH"):
                break
            continue
        if code is not None:
            text = plain(line)
            if text is not None:
                words.append(text)
    return found


def width(text):
    """Columns an editor gives the text: two for a wide character."""
    return sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in text)


def literal(text, indent):
    """A C++ string literal of UTF-8 text, cut into lines of at most 100 columns, after a blank
    or a Japanese comma or full stop where there is one."""
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    room = 100 - indent - 4
    pieces = []
    while width(escaped) > room:
        cut = 0
        for i in range(1, len(escaped)):
            if width(escaped[:i]) > room:
                break
            if escaped[i - 1] in " 、。）" and escaped[i - 1:i + 1] != "\\":
                cut = i
        if cut == 0:
            cut = max(i - 1, 1)
            while escaped[cut - 1] == "\\":
                cut -= 1
        pieces.append(escaped[:cut])
        escaped = escaped[cut:]
    pieces.append(escaped)
    return ("\n" + " " * indent).join(f'"{p}"' for p in pieces)


def generated():
    english = codes_of(ROOT / "man/story2ini-check.1")
    japanese = codes_of(ROOT / "man/ja/story2ini-check.1")
    if set(english) != set(japanese):
        sys.exit(f"the manual pages list other codes: {sorted(set(english) ^ set(japanese))}")
    rows = []
    for code in english:
        rows.append(f'    {{"{code}",\n     {literal(english[code], 5)},\n'
                    f'     {literal(japanese[code], 5)}}},\n')
    return ("// Made by tests/docs/code_about.py from the manual pages' lists of findings: run it with\n"
            "// --write after changing them (a test checks that this file is what they make).\n"
            "// This file is UTF-8.\n"
            '#include "check/findings/code_about.h"\n\n'
            "namespace story2ini::check {\n\n"
            "const CodeAbout kCodeAbout[] = {\n" + "".join(rows) + "};\n\n"
            "const std::size_t kCodeAboutCount = sizeof kCodeAbout / sizeof kCodeAbout[0];\n\n"
            "}  // namespace story2ini::check\n")


def main():
    text = generated()
    if sys.argv[1:] == ["--write"]:
        TARGET.write_text(text, encoding="utf-8")
        return 0
    if TARGET.read_text(encoding="utf-8") != text:
        print(f"{TARGET.relative_to(ROOT)} is not what the manual pages make: "
              "run tests/docs/code_about.py --write")
        return 1
    print(f"{len(text.splitlines())} lines, up to date")
    return 0


if __name__ == "__main__":
    sys.exit(main())
