#!/usr/bin/env python3
"""Time and memory of story2ini-check --like on large pairs: measured, not tested.

Makes pairs of stories of about SIZE bytes (an original in Shift_JIS, a translation in ASCII of
the same lines) with about 5,000 and about 50,000 sections, clean and with a dropped line in
every section, and runs story2ini on the translation and the checker on the pair in interleaved
rounds: the median wall time of each, and the checker's peak memory (its resident set, as the
system counts it). With --callgrind, each program's instruction count once (valgrind).

    bench/like/speed.py BUILD_DIR [SIZE_MIB] [ROUNDS] [--callgrind]"""
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

WORDS_JA = ["朝", "雨", "駅", "列車", "窓", "光", "扉", "声", "時計", "海", "灯台", "手紙"]
WORDS_EN = ["morning", "rain", "station", "train", "window", "light", "door", "voice", "clock",
            "sea", "lighthouse", "letter"]


def make_pair(folder, size, sections, drift, seed=1):
    """original.txt and story.txt in `folder`: `sections` sections sharing `size` bytes."""
    rng = random.Random(seed)
    per_section = max(size // sections, 64)
    original = [b"title=x\r\n[story]\r\n"]
    translation = [b"title=x\r\n[story]\r\n"]
    written = 0
    k = 0
    while written < size:
        name = f"[scene{k}]\r\n".encode()
        o_lines, t_lines = [name], [name]
        used = len(name)
        n = 0
        while used < per_section:
            words = rng.sample(range(len(WORDS_JA)), rng.randint(2, 8))
            o = ("".join(WORDS_JA[w] for w in words) + f"、{n}。\r\n").encode("cp932")
            t = (" ".join(WORDS_EN[w] for w in words).capitalize() + f", {n}.\r\n").encode()
            o_lines.append(o)
            t_lines.append(t)
            used += len(o)
            n += 1
        if drift and len(t_lines) > 3:
            del t_lines[len(t_lines) // 2]
        original += o_lines
        translation += t_lines
        written += used
        k += 1
    (folder / "original.txt").write_bytes(b"".join(original))
    (folder / "story.txt").write_bytes(b"".join(translation))
    return k


def run(command, folder):
    """Wall seconds of one run."""
    start = time.perf_counter()
    subprocess.run(command, cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env={"LC_ALL": "C"})
    return time.perf_counter() - start


def peak_kib(command, folder):
    """The peak resident set (KiB) of one run, as GNU time counts it: the command's own process
    (a wrapper of this language's would count its own pages too, copied at the fork before the
    command starts: 14 MB for /bin/true)."""
    with tempfile.NamedTemporaryFile() as peak:
        subprocess.run(["/usr/bin/time", "-q", "-o", peak.name, "-f", "%M"] + command, cwd=folder,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env={"LC_ALL": "C"})
        return int(Path(peak.name).read_text().split()[-1])


def instructions(command, folder):
    out = folder / "callgrind.out"
    subprocess.run(["valgrind", "--tool=callgrind", f"--callgrind-out-file={out}"] + command,
                   cwd=folder, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                   env={"LC_ALL": "C"})
    for line in out.read_text().splitlines():
        if line.startswith("summary:") or line.startswith("totals:"):
            return int(line.split()[1])
    return 0


def main():
    build = Path(sys.argv[1]).resolve()
    args = [a for a in sys.argv[2:] if not a.startswith("--")]
    size = int(float(args[0]) * 1024 * 1024) if args else 64 * 1024 * 1024
    rounds = int(args[1]) if len(args) > 1 else 5
    story2ini = [str(build / "story2ini")]
    checker = [str(build / "story2ini-check"), "--like=original.txt"]
    for sections in (5000, 50000):
        for drift in (False, True):
            with tempfile.TemporaryDirectory() as d:
                folder = Path(d)
                made = make_pair(folder, size, sections, drift)
                times = {"story2ini": [], "checker": []}
                for _ in range(rounds):
                    for label, command in (("story2ini", story2ini), ("checker", checker)):
                        times[label].append(run(command, folder))
                        (folder / "story.ini").unlink(missing_ok=True)
                a = statistics.median(times["story2ini"])
                b = statistics.median(times["checker"])
                line = (f"{size / 1048576:.0f} MiB, {made} sections, "
                        f"{'a drift in every section' if drift else 'clean'}: "
                        f"story2ini {a:.3f} s, checker --like {b:.3f} s ({b / a:.1f}x); "
                        f"checker peak {peak_kib(checker, folder) / 1024:.1f} MB")
                if "--callgrind" in sys.argv and shutil.which("valgrind"):
                    i_a = instructions(story2ini, folder)
                    i_b = instructions(checker, folder)
                    line += f"; instructions {i_a / 1e6:.0f} M and {i_b / 1e6:.0f} M ({i_b / i_a:.1f}x)"
                print(line, flush=True)


if __name__ == "__main__":
    main()
