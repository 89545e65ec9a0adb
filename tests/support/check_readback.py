#!/usr/bin/env python3
"""The round trip through a real INI reader: generated stories are converted by story2ini, read back
with the Windows profile API under wine with code page 932 (ini_readback.exe), and every entry on
which story2ini-check reports nothing must read back as exactly its text. So "no finding" means
"the game reads what you wrote". Entries that do not read back must all carry a finding, and there
must be some of them, or the stories would not test the checker at all.

    check_readback.py STORY2INI STORY2INI_CHECK MINGW_GXX WINE WORK_DIR

Exits 77 (skipped) when the Japanese locale cannot be made here."""
import os
import random
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

STORIES = 120
SOURCE = Path(__file__).resolve().parent / "ini_readback.cpp"

# Shift_JIS text as writers type it: kana, kanji, the long vowel mark (81 5B, whose second byte
# is "["), full-width brackets and spaces.
WORDS = ["こんにちは", "ゼロ", "ルール", "データ", "表示", "能力", "「はい」", "ソース", "　", "［注］",
         "ー", "ゲーム", "十", "ポ"]
ASCII = ["Hello.", " spaced ", "a\"quoted\"b", "%d%s", "back\\slash", "x", "[", "]", "  "]


def piece_text(rng):
    parts = []
    for _ in range(rng.randrange(1, 8)):
        if rng.random() < 0.55:
            parts.append(rng.choice(WORDS).encode("cp932"))
        else:
            parts.append(rng.choice(ASCII).encode())
    return b"".join(parts)


def generated_story(rng):
    lines = [b"[config]", b"title=Test"]
    if rng.random() < 0.1:
        lines.append(b"[Story]" if rng.random() < 0.5 else b"[ext]")
    lines.append(b"[story]" if rng.random() < 0.95 else b"[story] ")
    names = ["ch1", "ch2", "Ch1", "end", "a", "b", "ゼ".encode("cp932").decode("latin1")]
    for _ in range(rng.randrange(1, 40)):
        r = rng.random()
        if r < 0.08:
            name = rng.choice(names).encode("latin1")
            form = rng.random()
            if form < 0.1:
                lines.append(b"[" + name)  # no closing bracket
            elif form < 0.15:
                lines.append(b"[" + name + b"] note")
            else:
                lines.append(b"[" + name + b"]")
        elif r < 0.15:
            lines.append(b"")
        elif r < 0.2:
            # long lines, with a cut anywhere, in the middle of a character too
            n = rng.randrange(990, 2100)
            body = b""
            while len(body) < n:
                body += piece_text(rng)
            lines.append(body[:n])
        elif r < 0.22:
            lines.append(rng.choice([b"a\rb", b"a\x00b", b"\x80x", b"\x81", b"ab\x82"]))
        else:
            lines.append(piece_text(rng))
    end = b"\r\n" if rng.random() < 0.8 else b"\n"
    story = end.join(lines) + end
    if rng.random() < 0.05:
        story += b"\x1a tail"
    return story


def reference_entries(story):
    """(line, section header, its line, number, text) of every record, from the whole bytes."""
    text = story.split(b"\x1a")[0].replace(b"\r\n", b"\n")
    pieces, at = [], 0
    while at < len(text):
        end = text.find(b"\n", at)
        end = len(text) if end < 0 else end + 1
        end = min(end, at + 999)
        pieces.append(text[at:end])
        at = end
    entries, line, i = [], 1, 0
    while i < len(pieces):
        p = pieces[i]
        i += 1
        line += p.endswith(b"\n")
        if p == b"[story]\n":
            break
    section, section_line, number = b"[story]", line - 1, 0
    for p in pieces[i:]:
        if p == b"\n" or p.startswith(b"["):
            if p.startswith(b"["):
                section, section_line, number = p.rstrip(b"\n"), line, 0
        else:
            entries.append((line, section, section_line, number, p[:-1] if p.endswith(b"\n") else p))
            number += 1
        line += p.endswith(b"\n")
    return entries


def reader_name(header):
    """The section name an INI reader takes from a header line: up to its last "]"."""
    close = header.rfind(b"]")
    return header[1:close] if close > 0 else None


def main():
    story2ini, checker, gxx, wine, work = sys.argv[1:6]
    work = Path(work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    locale = work / "locale"
    locale.mkdir()
    made = subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", str(locale / "ja_JP.UTF-8")],
                          capture_output=True)
    if not (locale / "ja_JP.UTF-8" / "LC_CTYPE").exists():
        print("skipped: the ja_JP locale cannot be made here (package locales):", made.stderr.decode())
        return 77
    reader = work / "ini_readback.exe"
    subprocess.run([gxx, "-O2", "-static", "-o", str(reader), str(SOURCE)], check=True)

    rng = random.Random(20261214)
    cases = []
    for k in range(STORIES):
        d = work / f"s{k:03}"
        d.mkdir()
        story = generated_story(rng)
        (d / "story.txt").write_bytes(story)
        r = subprocess.run([story2ini], cwd=d, capture_output=True)
        assert r.returncode == 0 and not r.stdout, (d, r)
        env = dict(os.environ, LC_ALL="C", LANG="C")
        report = subprocess.run([checker], cwd=d, capture_output=True, env=env).stdout.decode()
        listed = subprocess.run([checker, "--list"], cwd=d, capture_output=True, env=env).stdout.decode()
        # wine reads an INI file again on every call while it is younger than about 2 seconds.
        old = time.time() - 3600
        os.utime(d / "story.ini", (old, old))
        cases.append((d, story, report, listed))

    env = dict(os.environ, LOCPATH=str(locale), LC_ALL="ja_JP.UTF-8", WINEDEBUG="-all")
    dump = subprocess.run([wine, str(reader)] + [f"{c[0].name}/story.ini" for c in cases], cwd=work,
                          capture_output=True, env=env, timeout=600)
    if dump.returncode != 0:
        sys.exit(f"ini_readback failed: {dump.returncode} {dump.stderr[-2000:]!r}")
    files, current, section = {}, None, None
    for l in dump.stdout.decode().split("\n"):
        parts = l.split(" ")
        if parts[0] == "file":
            current = files.setdefault(parts[1].split("/")[0], {})
        elif parts[0] == "section":
            name = bytes.fromhex(parts[1]) if parts[1] != "-" else b""
            section = current.setdefault(name.lower(), {}) if name.lower() not in current else None
        elif parts[0] == "key" and section is not None:
            key = bytes.fromhex(parts[1]).decode()
            section.setdefault(key, bytes.fromhex(parts[2]) if parts[2] != "-" else b"")

    compared = clean = flagged_changed = 0
    failures = []
    for d, story, report, listed in cases:
        entries = reference_entries(story)
        # --list names the same entries at the same lines.
        want = [f"story.txt:{e[0]}: " for e in entries]
        got = [l for l in listed.split("\n") if l]
        if len(got) != len(want) or any(not g.startswith(w) for g, w in zip(got, want)):
            failures.append(f"{d.name}: --list does not match the records")
        flagged_lines = {int(m) for m in re.findall(r"^story\.txt:(\d+):", report, re.M)}
        # Findings about the whole file, or findings left out of the report, cover every entry.
        whole_file = re.search(r"^story\.txt: (error|warning|note):", report, re.M) is not None
        sections = files.get(d.name, {})
        for line, header, section_line, number, text in entries:
            compared += 1
            name = reader_name(header)
            got = sections.get(name.lower(), {}).get(str(number)) if name is not None else None
            # A section is judged on its header line: a finding there covers its entries.
            flagged = whole_file or line in flagged_lines or section_line in flagged_lines
            if got == text:
                clean += not flagged
            elif flagged:
                flagged_changed += 1
            else:
                failures.append(f"{d.name}:{line}: {header!r} {number}: reads back {got!r}, "
                                f"written {text!r}, and story2ini-check says nothing")
    print(f"{len(cases)} stories, {compared} entries: {clean} with no finding read back exactly; "
          f"{flagged_changed} read back otherwise, each with a finding")
    if failures:
        print("\n".join(failures[:40]))
        return 1
    if flagged_changed == 0:
        print("no entry read back otherwise: the stories test nothing")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
