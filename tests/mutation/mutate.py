#!/usr/bin/env python3
"""Mutation testing of story2ini: puts one-line faults into the Linux sources one at a time and
runs the tests against each. A fault the tests do not notice is either a gap in the tests or a
change that cannot alter behaviour; the latter are listed, with a reason, in reviewed.txt, so a
report shows only what is new.

    tests/mutation/mutate.py                  every candidate, 2 workers
    tests/mutation/mutate.py --sample 40      40 candidates spread evenly over the sources
    tests/mutation/mutate.py --list           the candidates, without running anything
    tests/mutation/mutate.py --file src/textfile/line_reader.cpp
    tests/mutation/mutate.py --verbose > run.log; tests/mutation/mutate.py --rerun run.log

Exit status: 0 when every fault that was not caught is on the reviewed list, 1 otherwise.
"""

import argparse
import os
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from dataclasses import dataclass
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
REVIEWED = Path(__file__).resolve().parent / "reviewed.txt"

# The sources of the Linux program: every source file the build names (so that a new one is
# never left out), but the Windows layer, whose tests cannot run here; and the headers that hold
# code of their own.
CODE_HEADERS = [
    "src/story_rules.h",
    "src/textfile/byte_runs.h",
    "src/textfile/line_reader.h",
    "src/textfile/record_format.h",
    "src/textfile/text_writer.h",
    "src/check/reader/reader_view.h",
    "src/check/reader/reader_section.h",
    "src/check/bytes/encoding.h",
]


def build_sources():
    listed = re.findall(r"\bsrc/[\w/]+\.cpp\b", (ROOT / "CMakeLists.txt").read_text(encoding="utf-8"))
    cpp = [f for f in dict.fromkeys(listed) if "win32" not in f]
    return cpp + CODE_HEADERS


SOURCES = build_sources()

# Test programs in the order they run; the first that fails catches the fault. Seconds each
# may take before the fault counts as a hang, which the tests catch as well: each takes a few
# seconds at most, under the sanitizers too.
TESTS = [
    (["tests/unit_tests", "--gtest_fail_fast", "--gtest_brief=1"], 30),
    (["tests/platform_tests", "--gtest_fail_fast", "--gtest_brief=1"], 30),
    (["tests/check_tests", "--gtest_fail_fast", "--gtest_brief=1"], 30),
    (["tests/check_host_tests", "--gtest_fail_fast", "--gtest_brief=1"], 30),
    (["tests/end_to_end_tests", "--gtest_fail_fast", "--gtest_brief=1"], 60),
]
TARGETS = ["story2ini", "story2ini-check", "unit_tests", "platform_tests", "check_tests",
           "check_host_tests", "end_to_end_tests", "fault_injection"]


@dataclass
class Mutant:
    file: str
    line: int  # from 1
    original: str
    mutated: str
    change: str  # what was changed, for the report

    def key(self):
        return (self.file, self.original.strip(), self.mutated.strip())


# ---------------------------------------------------------------------------------------------
# Finding the candidates


def mask_literals(line):
    """The line with string and character literals and a trailing comment blanked out, so that
    operators are only looked for in code."""
    out = []
    i = 0
    while i < len(line):
        c = line[i]
        if line.startswith("//", i):
            out.append(" " * (len(line) - i))
            break
        if c in "\"'":
            j = i + 1
            while j < len(line) and line[j] != c:
                j += 2 if line[j] == "\\" else 1
            j = min(j + 1, len(line))
            out.append(c + " " * (j - i - 2) + (c if j - i >= 2 else ""))
            i = j
            continue
        out.append(c)
        i += 1
    return "".join(out)


# Operators replaced where they stand: (pattern, replacement). Patterns avoid <<, >>, ->, <=>
# and the angle brackets of templates and includes, which are told apart below.
OPERATORS = [
    (r"(?<![<>=!])==(?!=)", "!="),
    (r"!=", "=="),
    (r"(?<![<>-])<=(?![<>=])", "<"),
    (r"(?<![<>-])>=(?![<>=])", ">"),
    (r"(?<![<>-])<(?![<>=])", "<="),
    (r"(?<![<>-])>(?![<>=])", ">="),
    (r"&&", "||"),
    (r"\|\|", "&&"),
    (r"\btrue\b", "false"),
    (r"\bfalse\b", "true"),
    (r"\bstd::min\b", "std::max"),
    (r"\bstd::max\b", "std::min"),
    (r"(?<=[^+])\+\+(?=[^+])", "--"),
    (r"(?<=[^-])--(?=[^-])", "++"),
    (r"(?<![\w.])\+ ", "- "),
    (r"(?<![\w.])- (?=\w)", "+ "),
]

TEMPLATE_ANGLE = re.compile(
    r"\b(?:static_cast|reinterpret_cast|const_cast|std::\w+|numeric_limits|template)\s*<|"
    r"\w+<[\w:, *&]+>")
INTEGER = re.compile(r"(?<![\w.])(\d+)(?:u|U|ul|UL|z)?(?![\w.])")
FUNCTION_START = re.compile(
    r"^\s*(?:STORY2INI_\w+\s+)?(?:(?:static|inline|constexpr|virtual)\s+)*"
    r"([\w:<>]+(?:\s*[*&])?)\s+[\w:~]+\(")
DECLARATION = re.compile(
    r"^\s*(?:const\s+|constexpr\s+|static\s+)*(?:auto|bool|char|int|long|unsigned|void|"
    r"std::[\w:<>]+|[A-Z]\w*|ssize_t|off_t|pid_t|struct\s+\w+)\b[\s*&]+\w+\s*(?:[=({\[;]|$)")


def is_angle_bracket(masked, at):
    """True when the < or > at `at` belongs to a template argument list or an include."""
    if masked.lstrip().startswith("#"):
        return True
    for m in TEMPLATE_ANGLE.finditer(masked):
        if m.start() <= at < m.end() or (masked[at] == ">" and _closes(masked, m.end() - 1, at)):
            return True
    return False


def _closes(masked, open_at, at):
    """True when the > at `at` closes the < at `open_at`."""
    if masked[open_at] != "<":
        return False
    depth = 0
    for i in range(open_at, len(masked)):
        if masked[i] == "<":
            depth += 1
        elif masked[i] == ">":
            depth -= 1
            if depth == 0:
                return i == at
    return False


def candidates_in(rel):
    lines = (ROOT / rel).read_text(encoding="utf-8").split("\n")
    found = []
    return_type = ""
    in_block_comment = False
    for index, line in enumerate(lines):
        stripped = line.strip()
        if in_block_comment:
            in_block_comment = "*/" not in stripped
            continue
        if stripped.startswith("/*"):
            in_block_comment = "*/" not in stripped
            continue
        if (not stripped or stripped.startswith("//") or stripped.startswith("#")
                or stripped.startswith("static_assert") or stripped.startswith("assert(")
                or stripped.startswith("namespace") or stripped.startswith("}  // namespace")):
            continue
        masked = mask_literals(line)
        if not masked.strip():
            continue
        start = FUNCTION_START.match(masked)
        if start and not masked.rstrip().endswith(";"):
            return_type = start.group(1)

        def add(at, length, replacement, change):
            mutated = line[:at] + replacement + line[at + length:]
            found.append(Mutant(rel, index + 1, line, mutated, change))

        for pattern, replacement in OPERATORS:
            for m in re.finditer(pattern, masked):
                if m.group(0) in "<><=>=" and is_angle_bracket(masked, m.start()):
                    continue
                add(m.start(), len(m.group(0)), replacement,
                    f"{m.group(0).strip()} -> {replacement.strip()}")
        for m in INTEGER.finditer(masked):
            # Array sizes in declarations and template arguments give no-builds, not faults.
            value = int(m.group(1))
            add(m.start(1), len(m.group(1)), str(value + 1), f"{value} -> {value + 1}")
            if value > 0:
                add(m.start(1), len(m.group(1)), str(value - 1), f"{value} -> {value - 1}")
        ret = re.match(r"^(\s*return\s+)(.+);\s*$", masked)
        if ret and return_type == "bool" and ret.group(2).strip() not in ("true", "false"):
            expression = line[len(ret.group(1)):line.rindex(";")]
            mutated = ret.group(1) + "!(" + expression + ");"
            found.append(Mutant(rel, index + 1, line, mutated, "result inverted"))
        if is_deletable(lines, index, masked):
            found.append(Mutant(rel, index + 1, line, "", "statement deleted"))
    return found


# Statements whose deletion leaves code that still builds: an assignment to an expression, a
# call, an increment, a jump, or a one-line if. Declarations would only give no-builds.
STATEMENT = re.compile(
    r"^\s*(?:"
    r"[\w.\[\]*>+-]+\s*(?:=|\+=|-=|\|=|&=)[^=].*"  # assignment
    r"|\(void\)\s*[\w.:]+\(.*\)"  # a call whose result is dropped on purpose
    r"|[\w.:>-]+(?:<[\w:, ]+>)?\(.*\)"  # call
    r"|(?:\+\+|--)[\w.\[\]]+|[\w.\[\]]+(?:\+\+|--)"  # increment
    r"|break|continue"
    r"|if \(.*\) .*"  # a one-line if
    r");\s*$")


def is_deletable(lines, index, masked):
    """A whole statement on one line that is not a declaration."""
    code = masked.strip()
    if not STATEMENT.match(masked) or code.startswith("return") or "= default" in code:
        return False
    if code.count("(") != code.count(")") or code.count("{") != code.count("}"):
        return False
    # The line must not continue a statement begun above it.
    previous = mask_literals(lines[index - 1]).strip() if index > 0 else ""
    return previous == "" or previous.endswith((";", "{", "}")) or (
        previous.endswith(")") and previous.startswith(("if", "for", "while", "} else if")))


def all_candidates(files):
    found = []
    for rel in files:
        found.extend(candidates_in(rel))
    return found


# ---------------------------------------------------------------------------------------------
# The reviewed list: faults that cannot change what the program does, each with its reason.


def load_reviewed():
    reviewed = {}
    if not REVIEWED.exists():
        return reviewed
    current = None
    for raw in REVIEWED.read_text(encoding="utf-8").split("\n"):
        if not raw.strip() or raw.startswith("#"):
            continue
        if raw.startswith("  "):
            if current is None:
                sys.exit(f"{REVIEWED}: a reason without its fault: {raw.strip()}")
            reviewed[current] = raw.strip()
            current = None
            continue
        file, _, rest = raw.partition(": ")
        original, sep, mutated = rest.partition(" => ")
        if not sep:
            sys.exit(f"{REVIEWED}: not 'file: original => mutated': {raw}")
        current = (file, original.strip(), "" if mutated.strip() == "(deleted)" else mutated.strip())
    return reviewed


def reviewed_entry(m):
    mutated = m.mutated.strip() or "(deleted)"
    return f"{m.file}: {m.original.strip()} => {mutated}\n  REASON"


# ---------------------------------------------------------------------------------------------
# Running


class Worker:
    """A copy of the sources and a build tree of its own, without link-time optimisation, so a
    one-file change rebuilds in seconds. A fault that this tree's tests miss is tried once more
    in a second tree built with AddressSanitizer and UndefinedBehaviorSanitizer, where a read or
    write out of bounds fails the tests even when it changes no byte of the output."""

    def __init__(self, base, number):
        self.tree = base / f"worker{number}"
        self.source = self.tree / "source"
        self.build = self.tree / "build"
        self.sanitized = self.tree / "build-sanitize"
        self.sanitized_ready = False
        ignore = shutil.ignore_patterns("build", ".git", "corpus", "*.svg")
        shutil.copytree(ROOT, self.source, ignore=ignore)
        self.configure(self.build)
        self.make(self.build)

    def configure(self, build, *options):
        # No debug information and -O1: the quickest build whose tests still run quickly.
        # Assertions stay on.
        generator = "Ninja" if shutil.which("ninja") else "Unix Makefiles"
        run_checked(["cmake", "-S", str(self.source), "-B", str(build), "-G", generator,
                     "-DCMAKE_BUILD_TYPE=", "-DCMAKE_CXX_FLAGS=-O1", "-DSTORY2INI_TESTS=ON",
                     "-DSTORY2INI_WERROR=OFF", *options])

    @staticmethod
    def make(build):
        return subprocess.run(["cmake", "--build", str(build), "--target", *TARGETS],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=900).returncode == 0

    @staticmethod
    def tests_pass(build):
        return all(run_test(build, command, seconds) for command, seconds in TESTS)

    def try_mutant(self, m, reviewed):
        path = self.source / m.file
        text = path.read_text(encoding="utf-8")
        lines = text.split("\n")
        assert lines[m.line - 1] == m.original
        lines[m.line - 1] = m.mutated
        try:
            write_touched(path, "\n".join(lines))
            if not self.make(self.build):
                return "no build"
            if not self.tests_pass(self.build):
                return "caught"
            # A reviewed fault is known to touch nothing out of bounds: no sanitizer build for it.
            if m.key() in reviewed:
                return "not caught"
            if not self.sanitized_ready:
                self.configure(self.sanitized, "-DSTORY2INI_SANITIZE=ON")
                self.sanitized_ready = True
            if self.make(self.sanitized) and not self.tests_pass(self.sanitized):
                return "caught by the sanitizers"
            return "not caught"
        finally:
            write_touched(path, text)


def write_touched(path, text):
    # Make sees the change even within the file system's timestamp granularity.
    before = path.stat().st_mtime_ns
    path.write_text(text, encoding="utf-8")
    after = path.stat().st_mtime_ns
    if after <= before:
        os.utime(path, ns=(before + 1_000_000, before + 1_000_000))


def run_test(build, command, seconds):
    """True when the test program passes; a hang is stopped with its whole process group."""
    environment = dict(os.environ, GTEST_COLOR="no")
    process = subprocess.Popen([str(build / command[0]), *command[1:]], cwd=build,
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                               env=environment, start_new_session=True)
    try:
        return process.wait(timeout=seconds) == 0
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        process.wait()
        return False


def run_checked(command):
    result = subprocess.run(command, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    if result.returncode != 0:
        sys.exit(f"failed: {' '.join(command)}\n{result.stdout}")


def evenly(items, count):
    if count >= len(items):
        return items
    step = len(items) / count
    return [items[int(i * step)] for i in range(count)]


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--sample", type=int, help="run this many candidates, spread evenly")
    parser.add_argument("--file", action="append", help="only this source (repeatable)")
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--list", action="store_true", help="print the candidates and stop")
    parser.add_argument("--keep", action="store_true", help="keep the work folder")
    parser.add_argument("--verbose", action="store_true", help="print each fault's result")
    parser.add_argument("--rerun", metavar="LOG",
                        help="only the faults that a --verbose run logged as not caught")
    args = parser.parse_args()

    files = args.file or SOURCES
    mutants = all_candidates(files)
    if args.sample:
        mutants = evenly(mutants, args.sample)
    if args.rerun:
        logged = Path(args.rerun).read_text(encoding="utf-8")
        mutants = [m for m in mutants if f"{m.file}:{m.line}: {m.change}: not caught" in logged]
    if args.list:
        for m in mutants:
            print(f"{m.file}:{m.line}: {m.change}: {m.mutated.strip() or '(deleted)'}")
        print(f"{len(mutants)} candidates")
        return 0

    reviewed = load_reviewed()
    base = Path(tempfile.mkdtemp(prefix="story2ini-mutation-"))
    started = time.monotonic()
    print(f"{len(mutants)} faults over {len(files)} files, {args.jobs} workers, in {base}",
          flush=True)
    try:
        with ThreadPoolExecutor(args.jobs) as pool:
            workers = list(pool.map(lambda n: Worker(base, n), range(args.jobs)))
        queue = list(enumerate(mutants))
        results = [None] * len(mutants)

        def work(worker):
            while queue:
                try:
                    index, m = queue.pop(0)
                except IndexError:
                    return
                began = time.monotonic()
                results[index] = worker.try_mutant(m, reviewed)
                done = sum(r is not None for r in results)
                if args.verbose:
                    print(f"  {m.file}:{m.line}: {m.change}: {results[index]} "
                          f"({time.monotonic() - began:.1f} s)", flush=True)
                elif done % 25 == 0:
                    print(f"  {done}/{len(mutants)} after {time.monotonic() - started:.0f} s",
                          flush=True)

        with ThreadPoolExecutor(args.jobs) as pool:
            list(pool.map(work, workers))
    finally:
        if not args.keep:
            shutil.rmtree(base, ignore_errors=True)

    return report(mutants, results, reviewed, time.monotonic() - started)


def report(mutants, results, reviewed, seconds):
    per_file = {}
    new = []
    used = set()
    sanitizers = 0
    for m, r in zip(mutants, results):
        counts = per_file.setdefault(m.file, {"caught": 0, "reviewed": 0, "not caught": 0,
                                              "no build": 0})
        if r == "not caught" and m.key() in reviewed:
            counts["reviewed"] += 1
            used.add(m.key())
        elif r == "caught by the sanitizers":
            counts["caught"] += 1
            sanitizers += 1
        else:
            counts[r] += 1
        if r == "not caught" and m.key() not in reviewed:
            new.append(m)
    print(f"\n{'file':34} {'faults':>6} {'caught':>6} {'reviewed':>8} {'not caught':>10} "
          f"{'no build':>8}")
    totals = {"caught": 0, "reviewed": 0, "not caught": 0, "no build": 0}
    for file in sorted(per_file):
        c = per_file[file]
        for k in totals:
            totals[k] += c[k]
        print(f"{file:34} {sum(c.values()):6} {c['caught']:6} {c['reviewed']:8} "
              f"{c['not caught']:10} {c['no build']:8}")
    print(f"{'all':34} {len(mutants):6} {totals['caught']:6} {totals['reviewed']:8} "
          f"{totals['not caught']:10} {totals['no build']:8}")
    print(f"{sanitizers} of the caught faults only under the sanitizers; {seconds:.0f} s")
    stale = sorted(set(reviewed) - used) if len(mutants) == len(all_candidates(SOURCES)) else []
    if stale:
        print(f"\n{len(stale)} entries of the reviewed list match no surviving fault any more:")
        for file, original, mutated in stale:
            print(f"  {file}: {original} => {mutated or '(deleted)'}")
    if new:
        print("\nNot caught, and not on the reviewed list (tests/mutation/reviewed.txt):")
        for m in new:
            print(f"  {m.file}:{m.line}: {m.change}\n    {m.original.strip()}\n"
                  f"    {m.mutated.strip() or '(deleted)'}")
        print("\nAs entries for the reviewed list, once each is shown to change nothing:")
        for m in new:
            print(reviewed_entry(m))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
