#!/usr/bin/env python3
"""What --html costs: on generated stories of 1 MiB and 64 MiB (bench/make_story, with a comment
line, W214, put in every 2000th line so that some sections have findings), the checker's time
and peak memory with and without the page, the page's size, and how long headless Chromium
takes to load it (--dump-dom). Medians of ROUNDS rounds (3 by default), interleaved.

    bench/page.py [size in MiB ...]      default: 1 64

Needs the bench build (cmake --workflow --preset bench), GNU time and Chromium."""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[1]
BIN = ROOT / "build/bench"


def timed(command, **kwargs):
    """Wall time and the peak memory (MB) of the command's own process (GNU time's: a child of
    this process would count this one's memory from before it started the command)."""
    with tempfile.NamedTemporaryFile() as peak:
        start = time.perf_counter()
        subprocess.run(["/usr/bin/time", "-q", "-o", peak.name, "-f", "%M"] + command,
                       check=False, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, **kwargs)
        elapsed = time.perf_counter() - start
        return elapsed, int(Path(peak.name).read_text().split()[-1]) / 1024


def story(path, mib):
    made = subprocess.run([str(BIN / "bench/make_story"), str(mib * 1024 * 1024)], check=True,
                          capture_output=True).stdout
    lines = made.split(b"\r\n")
    for i in range(2000, len(lines), 2000):
        if not lines[i].startswith(b"["):
            lines[i] = b"; note " + lines[i]
    path.write_bytes(b"\r\n".join(lines))


def main():
    sizes = [int(s) for s in sys.argv[1:]] or [1, 64]
    rounds = int(os.environ.get("ROUNDS", "3"))
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    checker = str(BIN / "story2ini-check")
    work = Path(tempfile.mkdtemp())
    try:
        print("| story | check | check --html | peak, without / with | page | Chromium's load |")
        print("|---|---|---|---|---|---|")
        for mib in sizes:
            path = work / f"story{mib}.txt"
            story(path, mib)
            page = work / f"page{mib}.html"
            plain, html, load, peaks = [], [], [], [[], []]
            for _ in range(rounds):
                t, p = timed([checker, str(path)])
                plain.append(t)
                peaks[0].append(p)
                t, p = timed([checker, f"--html={page}", str(path)])
                html.append(t)
                peaks[1].append(p)
                if browser:
                    t, _ = timed([browser, "--headless", "--no-sandbox", "--disable-gpu",
                                  f"--user-data-dir={work / 'profile'}", "--dump-dom",
                                  page.as_uri()], env=dict(os.environ, HOME=str(work)))
                    load.append(t)
            size = page.stat().st_size / 1e6
            shown = statistics.median(load) if load else float("nan")
            print(f"| {mib} MiB | {statistics.median(plain):.3f} s | {statistics.median(html):.3f} s"
                  f" | {max(peaks[0]):.1f} / {max(peaks[1]):.1f} MB | {size:.1f} MB | "
                  f"{shown:.2f} s |")
    finally:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
