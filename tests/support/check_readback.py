#!/usr/bin/env python3
"""The round trip through a real INI reader: stories are converted by story2ini, every record of
story.ini is asked for as a game asks for it (GetPrivateProfileStringA for the section named by
the story's header line and the entry's number, under wine with code page 932, ini_readback.exe),
and every entry on which story2ini-check reports nothing must read back as exactly its text. So
"no finding" means "the game reads what you wrote".

An entry counts as reported when the report (with --all, so that no finding is left out) has a
finding on its line, on its section's header line or about the whole file, or when --list marks
it with the line of the finding that spoils it. Entries that do not read back must all be
reported, and there must be some of them, or the stories would not test the checker at all.

The stories: generated ones full of cuts, duplicates, zero bytes, CRs and Ctrl-Z; every byte pair
of code page 932 (characters, codes it has twice, pairs that are none); blanks, tabs, vertical
tabs and form feeds inside brackets in both parts; byte-order marks; 999- and 1000-byte section
headers in both parts; lone CRs before text, "=", "[" and numbers; and generated Japanese prose.

The checker's own model of the reader (model_readback) is asked every query too, and must give
the reader's answer byte for byte: on these stories and on a set made to stress the model (long
lines with "[", CRs, blanks and split characters at every cut, lead bytes in names, names of
blanks only, header-part lines of 64 KiB and more).

A fixed sample of the fuzz corpus (every 25th story) is asked of both too; the whole corpus with
--whole-corpus (run by hand: it takes minutes). Their stories are no stories a writer makes, so
only the model is held against the reader there.

    check_readback.py STORY2INI STORY2INI_CHECK MODEL_READBACK MINGW_GXX WINE WORK_DIR
                      [--whole-corpus]

Exits 77 (skipped) when the Japanese locale cannot be made here."""
import os
import random
import re
import shutil
import subprocess
import sys
import time
from pathlib import Path

GENERATED = 120
PROSE = 60
MODEL = 300
SOURCE = Path(__file__).resolve().parent / "ini_readback.cpp"
CORPUS = Path(__file__).resolve().parent.parent / "fuzz" / "corpus" / "check"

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
            elif form < 0.25:
                lines.append(b"[" + rng.choice([b" ", b"\t", b"\x0b", b"\x0c"]) + name + b"]")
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
            lines.append(rng.choice([b"a\rb", b"a\x00b", b"\x80x", b"\x81", b"ab\x82", b"a\r3 = x",
                                     b"a\r[ch2]", b"\x81\rx"]))
        else:
            lines.append(piece_text(rng))
    end = b"\r\n" if rng.random() < 0.8 else b"\n"
    story = end.join(lines) + end
    if rng.random() < 0.05:
        story += b"\x1a tail"
    return story


# Japanese prose as a scenario has it: dialogue in brackets, narration, names in sections.
KANA = "あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわをん"
KATA = "アイウエオカキクケコサシスセソタチツテトナニヌネノハヒフヘホマミムメモヤユヨラリルレロワヲンー"
KANJI = "日本語物語少年少女世界時間場所学校先生友達家族今日明日昨日空海山川花雨風雪夜朝昼話声心手目"
PUNCT = ["、", "。", "「", "」", "…", "！", "？", "『", "』", "（", "）", "～", "・"]


def prose_line(rng):
    s = ""
    for _ in range(rng.randrange(3, 40)):
        r = rng.random()
        pool = KANA if r < 0.5 else KATA if r < 0.7 else KANJI if r < 0.9 else None
        s += rng.choice(pool) if pool else rng.choice(PUNCT)
    if rng.random() < 0.3:
        s = "「" + s + "」"
    return s.encode("cp932")


def prose_story(rng):
    lines = [b"[config]", "タイトル=物語".encode("cp932"), b"[story]"]
    chapters = ["序章", "第一章", "第二章", "終章", "不明", "  不明  ", "ＡＢ", "ａｂ"]
    for _ in range(rng.randrange(20, 120)):
        r = rng.random()
        if r < 0.06:
            lines.append(b"[" + rng.choice(chapters).encode("cp932") + b"]")
        elif r < 0.1:
            lines.append(b"")
        else:
            lines.append(prose_line(rng))
    return b"\r\n".join(lines) + b"\r\n"



# What the model of the reader must get right, byte for byte: tokens that change what the reader
# does, put at and around the 999-byte cuts.
TOKENS = [b"[", b"]", b"\r", b"=", b" ", b"\t", b"\x0b", b"\x0c", b"\x00", b"\x82\x9f", b"\x82",
          b"\x81\x5b", b"\x81\x5d", b"\x82\x0d", b"\"", b"a", b"5", b"0", b"[c]", b"[story]",
          "ぁ".encode("cp932"), b"\x80", b"\xa0", b"\xfd"]


def cut_line(rng, start=b""):
    """A line that reaches a cut at 999 or 1998 bytes with an adversarial token right there."""
    cut = rng.choice([999, 1998])
    line = start + b"x" * (cut - len(start) - rng.randrange(0, 4))
    while len(line) < cut + rng.randrange(0, 8):
        line += rng.choice(TOKENS)
    return line + b"".join(rng.choice(TOKENS) for _ in range(rng.randrange(0, 4)))


def model_story(rng):
    lines = []
    if rng.random() < 0.3:  # header-part lines of 64 KiB and more
        big = 64 * 1024 + rng.randrange(-3, 4)
        lines.append(rng.choice([b"[", b"x", b"k="]) + b"h" * big +
                     rng.choice([b"]", b"\r[story]", b"\r[c]", b"\r0=z", b"", b"\r[ ]"]))
    if rng.random() < 0.3:
        lines += [b"[" + rng.choice([b" ", b"\t", b"\x0b", b"\x0c", b"c", b"\x82\x9f"]) + b"]",
                  b"0=head"]
    lines.append(b"[story]")
    for _ in range(rng.randrange(3, 25)):
        r = rng.random()
        if r < 0.3:
            lines.append(cut_line(rng, rng.choice([b"", b"[", b"[a", b"\x82\x9f"])))
        elif r < 0.45:
            lines.append(b"[" + b"".join(rng.choice(TOKENS) for _ in range(rng.randrange(0, 4))) +
                         rng.choice([b"]", b"", b"] ", b"c]"]))
        elif r < 0.6:
            lines.append(b"".join(rng.choice(TOKENS) for _ in range(rng.randrange(1, 6))))
        else:
            lines.append(rng.choice([b"text", "ぁいう".encode("cp932"), b"a \x00b", b" \x00",
                                     b"\"q\"", b"a\r1 \x00=x"]))
    return b"\r\n".join(lines) + b"\r\n"


def every_pair_stories():
    """Every lead byte with every byte after it (but LF and Ctrl-Z, which end a line or the
    input), one pair per entry, between plain letters."""
    leads = list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD))
    stories = []
    for part in range(0, len(leads), 15):
        lines = [b"[story]"]
        for lead in leads[part:part + 15]:
            lines.append(b"[p%02X]" % lead)
            for trail in range(0x00, 0x100):
                if trail in (0x0A, 0x1A):
                    continue
                lines.append(b"a" + bytes([lead, trail]) + b"b")
        stories.append(b"\r\n".join(lines) + b"\r\n")
    return stories


def hand_made_stories():
    """The classes a reader's own rules make: each a small story."""
    s = []
    blanks = [b" ", b"\t", b"\x0b", b"\x0c", "　".encode("cp932")]
    for b in blanks:
        s.append(b"[story]\r\n[" + b + b"ch" + b + b"]\r\nx\r\n[ch]\r\ny\r\n")
        s.append(b"[" + b + b"ch]\r\nk=v\r\n[story]\r\n[ch]\r\ny\r\n")
        s.append(b"[story]\r\n[ch]\r\nx\r\n[" + b + b"Ch" + b + b"]\r\ny\r\n")
    for bom_body in [b"[story]\r\n\x82\xa0\r\n", "[story]\r\nあ\r\n".encode(), b"[story]\r\nabc\r\n"]:
        s.append(b"\xef\xbb\xbf" + b"x=1\r\n" + bom_body)
    for n in (997, 998, 999, 1000):
        s.append(b"[story]\r\n[" + b"h" * (n - 2) + b"]\r\nx\r\n[" + b"o" * (n - 1) + b"\r\ny\r\nz\r\n")
        s.append(b"[" + b"h" * (n - 2) + b"]\r\nk=v\r\n[story]\r\n[" + b"H" * (n - 2) + b"]\r\ny\r\n")
    for tail in [b"text", b"=", b" = v", b"[ch2]", b"[story]", b"1 = injected", b"5", b"2\rz",
                 b" [x] ", b"[x", b"0=z"]:
        s.append(b"[story]\r\n[ch1]\r\nfirst\r" + tail + b"\r\nb\r\nc\r\nd\r\n[ch2]\r\ne\r\n")
        s.append(b"[story]\r\n[ch1\r" + tail + b"]\r\na\r\nb\r\n")
        s.append(b"[story]\r\n[ch1]\r" + tail + b"\r\na\r\nb\r\n")
        s.append(b"k=v\r" + tail + b"\r\n[story]\r\na\r\n[ch2]\r\nb\r\n")
    s.append(b"[story]\r\n[\x87\x90]\r\nx\r\n[\x81\xe0]\r\ny\r\n")
    s.append(b"[story]\r\n[\x85\x40]\r\nx\r\n[\x81\x45]\r\ny\r\n")
    s.append(b"[story]\r\n[a\x00b]\r\nx\r\n[a]\r\ny\r\n")
    s.append(b"[story]\r\n[\x82\x60]\r\nx\r\n[\x82\x81]\r\ny\r\n")
    # A zero byte in a name: the reader trims before the zero byte cuts, the game cuts first.
    for name in [b"a \x00", b"\x00", b"\x00a", b" \x00a", b"a\x00 b", b"a \x00b", b"\tb\x00\t"]:
        s.append(b"[story]\r\n[" + name + b"]\r\nx\r\ny\r\n[a]\r\nz\r\n[b]\r\nw\r\n")
    # A header of 1000 bytes or more glued onto what follows, naming a later header's section.
    for tail in [b"  ", b"\t", b"x", b"]"]:
        s.append(b"[story]\r\n[" + b"h" * 997 + b"]" + tail + b"\r\nx\r\n[" + b"h" * 997 + b"]\r\ny\r\n")
    # A lone CR, a number and a zero byte: the reader's key answers for a later entry.
    for tail in [b"1\x00=x", b"2 \x00=x", b" 1\x00", b"3\x00"]:
        s.append(b"[story]\r\na\r" + tail + b"\r\nb\r\nc\r\nd\r\n")
    return s


def entries_of(story):
    """(line, header, header line, number, text) of every record, from the whole bytes."""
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
            number = (number + 1) & 0xFFFFFFFF
        line += p.endswith(b"\n")
    return entries


def game_name(header):
    """The section name a game asks for: between "[" and the last "]" that is a character of its
    own (a lead byte takes the byte after it), or all after "[" when there is none."""
    close, i = -1, 1
    while i < len(header):
        b = header[i]
        if (0x81 <= b <= 0x9F or 0xE0 <= b <= 0xFC) and i + 1 < len(header) and header[i + 1]:
            i += 2
            continue
        if b == 0x5D:
            close = i
        i += 1
    return header[1:close] if close > 0 else header[1:]


def same_answer(reader, model):
    """The model may not know a UTF-8 file's bytes beyond ASCII, only that the key is there, and
    does not model a file read as UTF-8 that is no valid UTF-8 (the checker covers such a file
    with a finding about the whole file)."""
    return (reader == model or (model == "unknown" and reader != "missing")
            or model == "unmodelled")


def main():
    story2ini, checker, model, gxx, wine, work = sys.argv[1:7]
    whole_corpus = "--whole-corpus" in sys.argv[7:]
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
    stories = [generated_story(rng) for _ in range(GENERATED)]
    stories += [prose_story(rng) for _ in range(PROSE)]
    stories += every_pair_stories() + hand_made_stories()
    stories += [model_story(rng) for _ in range(MODEL)]
    written = len(stories)
    corpus = sorted(CORPUS.iterdir())
    stories += [f.read_bytes() for f in (corpus if whole_corpus else corpus[::25])]
    cases, queries = [], []
    env = dict(os.environ, LC_ALL="C", LANG="C")
    for k, story in enumerate(stories):
        d = work / f"s{k:03}"
        d.mkdir()
        (d / "story.txt").write_bytes(story)
        r = subprocess.run([story2ini], cwd=d, capture_output=True)
        if k >= written and r.returncode != 0:
            continue  # a fuzzer's story story2ini cannot read whole asks nothing of the reader
        assert r.returncode == 0 and not r.stdout, (d, r)
        report = listed = ""
        if k < written:
            report = subprocess.run([checker, "--all"], cwd=d, capture_output=True,
                                    env=env).stdout.decode()
            listed = subprocess.run([checker, "--list"], cwd=d, capture_output=True,
                                    env=env).stdout.decode()
        # wine reads an INI file again on every call while it is younger than about 2 seconds.
        old = time.time() - 3600
        os.utime(d / "story.ini", (old, old))
        entries = entries_of(story)
        for e in entries:
            name = game_name(e[1]).hex() or "-"
            key = str(e[3] - (1 << 32) if e[3] >= 1 << 31 else e[3]).encode().hex()
            queries.append(f"{d.name}/story.ini {name} {key}\n")
        cases.append((d, entries, report, listed, k >= written))

    env = dict(os.environ, LOCPATH=str(locale), LC_ALL="ja_JP.UTF-8", WINEDEBUG="-all")
    dump = subprocess.run([wine, str(reader)], input="".join(queries).encode(), cwd=work,
                          capture_output=True, env=env, timeout=1200)
    if dump.returncode != 0:
        sys.exit(f"ini_readback failed: {dump.returncode} {dump.stderr[-2000:]!r}")
    answers = dump.stdout.decode().split("\n")
    if len(answers) < len(queries):
        sys.exit(f"ini_readback answered {len(answers)} of {len(queries)} queries")
    modelled = subprocess.run([model], input="".join(queries).encode(), cwd=work,
                              capture_output=True, check=True).stdout.decode().split("\n")
    differences = [f"{q.strip()}: the reader gives {a[:80]}, the model {m[:80]}"
                   for q, a, m in zip(queries, answers, modelled) if not same_answer(a, m)]
    print(f"{len(queries)} queries: the model of the reader differs from the reader on "
          f"{len(differences)} ({modelled.count('unmodelled')} on files read as UTF-8 that are "
          f"no valid UTF-8, not modelled)")

    compared = unreported = reported_changed = 0
    failures = []
    at = 0
    for d, entries, report, listed, from_corpus in cases:
        if from_corpus:
            at += len(entries)
            continue
        # --list names the same entries at the same lines.
        got = [l for l in listed.split("\n") if l]
        if len(got) != len(entries) or any(not g.startswith(f"story.txt:{e[0]}: ")
                                           for g, e in zip(got, entries)):
            failures.append(f"{d.name}: --list does not match the records")
        marked = [re.search(r"\(not read back as written: see line \d+\)$", g) is not None
                  for g in got]
        lines = {int(m) for m in re.findall(r"^story\.txt:(\d+):\d*:? ?(?:error|warning|note):",
                                            report, re.M)}
        lines |= {int(m) for m in re.findall(r"^story\.txt:(\d+):", report, re.M)}
        # Findings about the whole file name line 1 (for the editors); their codes tell them.
        whole_file = re.search(r"^story\.txt:1: (error|warning|note): .*\[(E101|E102|E110|E115|E116|W208)\]$",
                               report, re.M) is not None
        for n, (line, header, section_line, number, text) in enumerate(entries):
            answer = answers[at]
            at += 1
            compared += 1
            value = None if answer == "missing" else bytes.fromhex(answer) if answer != "-" else b""
            reported = (whole_file or line in lines or section_line in lines
                        or (n < len(marked) and marked[n]))
            if value == text:
                unreported += not reported
            elif reported:
                reported_changed += 1
            else:
                failures.append(f"{d.name}:{line}: {header[:60]!r} {number}: reads back "
                                f"{value!r:.120}, written {text!r:.120}, and story2ini-check says "
                                f"nothing")
    print(f"{len(cases)} stories, {compared} entries judged: {unreported} with no finding, each "
          f"read back exactly; {reported_changed} read back otherwise, each reported")
    last_resort = sum(report.count("[E121]") for _, _, report, _, _ in cases)
    print(f"{last_resort} findings of last resort (E121) in "
          f"{sum('[E121]' in report for _, _, report, _, _ in cases)} stories")
    if failures:
        print(f"{len(failures)} entries read back otherwise with no finding:")
        print("\n".join(failures[:60]))
    if differences:
        print("\n".join(differences[:60]))
    if failures or differences:
        return 1
    if reported_changed == 0:
        print("no entry read back otherwise: the stories test nothing")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
