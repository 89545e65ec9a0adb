#!/usr/bin/env python3
"""How well story2ini-check --like names where a translation drifts: measured, not timed.

The hand-written pairs (pairs.tsv: Japanese originals, English translations, revised Japanese)
are checked as they are, where any finding of the comparison is a false one; then translations
are made from them with merges, splits, dropped and added lines and empty lines put in at known
places (one per section, several per section, and pairs that cancel out), and the first drift
the checker names (N309) is held against the place it was put in.

    bench/like/accuracy.py CHECKER [ROUNDS]"""
import random
import re
import subprocess
import sys
import tempfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
CODES = ("E118", "E119", "E124", "W217", "W218", "N308", "N309", "N311")


def load():
    sections = []
    for line in (HERE / "pairs.tsv").read_text(encoding="utf-8").splitlines():
        if line.startswith("#") or not line.strip():
            continue
        if line.startswith("= "):
            sections.append((line[2:], []))
        else:
            sections[-1][1].append(line.split("\t"))
    return sections


def story(sections):
    """The story's bytes (code page 932) and, per section, the line of each entry."""
    lines, places = ["title=x", "[story]"], []
    for name, entries in sections:
        lines.append(f"[{name}]")
        at = []
        for e in entries:
            lines.append(e)
            if e != "":
                at.append(len(lines))
        places.append(at)
    return ("\r\n".join(lines) + "\r\n").encode("cp932"), places


def check(checker, folder, original, translation):
    (folder / "original.txt").write_bytes(original)
    (folder / "story.txt").write_bytes(translation)
    r = subprocess.run([checker, "--like=original.txt", "--all"], cwd=folder, capture_output=True,
                       env={"LC_ALL": "C"})
    found = re.findall(r"^story\.txt:(\d+): \w+: .*\[(\w+)\]$", r.stdout.decode("utf-8"), re.M)
    return [(int(line), code) for line, code in found if code in CODES]


def split_text(text):
    """Two halves of a line, at a blank near its middle when it has one."""
    middle = len(text) // 2
    blanks = [i for i, c in enumerate(text) if c == " "]
    cut = min(blanks, key=lambda i: abs(i - middle)) if blanks else max(middle, 1)
    return text[:cut].rstrip(), text[cut:].lstrip()


def perturb(entries, kind, k, spare):
    """The entries with one slip at entry k; the index in the result where it shows."""
    e = list(entries)
    if kind == "merge":
        e[k:k + 2] = [e[k] + " " + e[k + 1]]
    elif kind == "split":
        e[k:k + 1] = list(split_text(e[k]))
    elif kind == "drop":
        del e[k]
    elif kind == "add":
        e.insert(k, spare)
    elif kind == "blank":
        e[k] = ""
    elif kind == "swap":
        e[k], e[k + 1] = e[k + 1], e[k]
    return e


def anchors(text):
    """Numbers (either width) and markup runs, as the checker pairs entries by them."""
    text = text.translate({0xFF10 + d: ord("0") + d for d in range(10)})
    return sorted(re.findall(r"\d+|%\w+%|\{[^{}]*\}|<[^<>]*>|\\[A-Za-z]", text))


def habits(checker, folder, original, sections, column, rng, rounds):
    """The habits that mislead: a harmless empty line near a dropped one, a translator's note in
    brackets, two lines swapped. Each with the line the finding should be on."""
    tally = {}
    for _ in range(rounds):
        s = rng.randrange(len(sections))
        entries = [row[column] for row in sections[s][1]]
        k = rng.randrange(5, len(entries) - 5)
        for case in ("empty 2 before a drop", "empty 4 before a drop", "empty 4 after a drop",
                     "note in brackets", "two lines swapped"):
            made = list(entries)
            if case.startswith("empty"):
                del made[k]
                at = k - 2 if "2 before" in case else k - 4 if "before" in case else k + 4
                made.insert(at, "")
                want, code = k + (1 if at <= k else 0), "N309"
            elif case == "note in brackets":
                made.insert(k, "[TN: see the glossary]")
                want, code = k, "E124"
            else:
                # Two neighbours with numbers or markup of their own, which the translation
                # keeps as the original has them: only there can a swap show.
                first = [row[0] for row in sections[s][1]]
                crossing = [j for j in range(len(entries) - 1)
                            if anchors(first[j]) and anchors(first[j + 1])
                            and anchors(first[j]) != anchors(first[j + 1])
                            and anchors(entries[j]) == anchors(first[j])
                            and anchors(entries[j + 1]) == anchors(first[j + 1])]
                if not crossing:
                    continue
                j = rng.choice(crossing)
                made = perturb(made, "swap", j, "")
                want, code = j, "N311"
            translated = [(n, [r[column] for r in rs]) for n, rs in sections]
            translated[s] = (sections[s][0], made)
            data, places = story(translated)
            findings = check(checker, folder, original, data)
            # The line where it shows: the entry at `want` among the lines that are not empty.
            lines = [i for i in range(len(made)) if made[i] != ""]
            expected = places[s][lines.index(want)] if want in lines else places[s][-1]
            named = [line for line, c in findings if c == code]
            t = tally.setdefault(case, [0, 0, 0, 0])
            t[0] += 1
            t[1] += bool(named) and abs(named[0] - expected) <= 1
            t[2] += bool(named) and named[0] == expected
            t[3] += case == "two lines swapped" and bool(named)
    for case, (n, near, exact, told) in tally.items():
        if case == "two lines swapped":
            print(f"  {case:22} {n:4}: neighbours keeping numbers or markup of their own: told "
                  f"on the line {exact}/{n}")
        else:
            print(f"  {case:22} {n:4}: named within one entry {near}/{n} ({100 * near / n:.0f}%), "
                  f"on the line {exact}/{n}")


def main():
    checker = str(Path(sys.argv[1]).resolve())
    rounds = int(sys.argv[2]) if len(sys.argv) > 2 else 60
    sections = load()
    rng = random.Random(20261214)
    originals = [(name, [row[0] for row in rows]) for name, rows in sections]
    original, original_places = story(originals)
    with tempfile.TemporaryDirectory() as folder:
        folder = Path(folder)
        print(f"hand-written: {len(sections)} sections, "
              f"{sum(len(r) for _, r in sections)} entries in each of 3 versions")
        for column, label in [(1, "English"), (2, "revised Japanese")]:
            clean = [(name, [row[column] for row in rows]) for name, rows in sections]
            findings = check(checker, folder, original, story(clean)[0])
            print(f"  clean {label}: {len(findings)} findings of the comparison"
                  + (f" {findings}" if findings else ""))
        for label, column in [("English", 1), ("revised Japanese", 2)]:
            tally = {}
            false_clean = 0
            for _ in range(rounds):
                for slips in (1, 2, "cancel"):
                    s = rng.randrange(len(sections))
                    rows = sections[s][1]
                    entries = [row[column] for row in rows]
                    spare = sections[(s + 1) % len(sections)][1][rng.randrange(10)][column]
                    kinds = []
                    if slips == "cancel":
                        k1 = rng.randrange(2, len(entries) // 2 - 2)
                        k2 = rng.randrange(len(entries) // 2 + 2, len(entries) - 2)
                        made = perturb(perturb(entries, "split", k2, spare), "merge", k1, spare)
                        kinds = [("cancel", k1)]
                    else:
                        made = entries
                        ks = sorted(rng.sample(range(1, len(entries) - 3), slips), reverse=True)
                        for k in ks:
                            kind = rng.choice(["merge", "split", "drop", "add", "blank"])
                            made = perturb(made, kind, k, spare)
                            kinds.append((kind, k))
                        kinds.sort(key=lambda x: x[1])
                    translated = [(n, [r[column] for r in rs]) for n, rs in sections]
                    translated[s] = (sections[s][0], made)
                    data, places = story(translated)
                    first_kind, first_k = kinds[0]
                    # The line the first slip shows on: the translation's entry at that index
                    # (a blank: the line after the empty one).
                    lines = places[s]
                    expected = lines[min(first_k, len(lines) - 1)]
                    findings = check(checker, folder, original, data)
                    named = [line for line, code in findings if code == "N309"]
                    same_count = len(made) - made.count("") == len(entries)
                    key = first_kind if slips != 2 else (
                        "two, same count" if same_count else "two slips")
                    t = tally.setdefault(key, [0, 0, 0, 0])
                    t[0] += 1
                    if slips == "cancel" or (slips == 2 and same_count):
                        # Counts match: no guess is made. (W218 on a shifted entry is no guess:
                        # the game pairs entries by number.)
                        t[3] += any(code in ("E119", "N309") for _, code in findings)
                        continue
                    if named and abs(named[0] - expected) <= 1:
                        t[1] += 1
                        t[2] += named[0] == expected
                    other = [f for f in findings if f[1] not in ("E119", "N309")]
                    false_clean += bool(other)
                    if other and "-v" in sys.argv:
                        print("   ", kinds, expected, findings)
            print(f"generated from {label}: {rounds * 3} translations")
            for key, (n, near, exact, wrong) in sorted(tally.items()):
                if key in ("cancel", "two, same count"):
                    print(f"  {key:10} {n:4}: counts match, no guess {n - wrong}/{n}")
                else:
                    print(f"  {key:10} {n:4}: first drift named within one entry {near}/{n} "
                          f"({100 * near / n:.0f}%), on the line {exact}/{n}")
            print(f"  other findings of the comparison on slipped translations: {false_clean}")
            print(f"habits from {label}:")
            habits(checker, folder, original, sections, column, rng, rounds)


if __name__ == "__main__":
    main()
