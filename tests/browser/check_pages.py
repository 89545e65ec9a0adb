#!/usr/bin/env python3
"""The checker's pages (--html) as a person sees them: each is loaded in headless Chromium
(--dump-dom) and what the browser made of it is checked: a row for every line, each finding on
its line's row and in the list that links to it, the merge row beside two rows of the original,
an empty cell beside a dropped line, a hostile story shown as text (no element made of it), and
the page in the report's language.

    check_pages.py CHECKER SOURCE_ROOT WORK_FOLDER

Skipped (exit status 77) where Chromium is missing, unless CI is set: there it must run.
STORY2INI_RUNNER, when set, is put before the checker (an emulator)."""
import html.parser
import os
import re
import shlex
import shutil
import subprocess
import sys
from pathlib import Path


def chromium():
    for name in ("chromium", "chromium-browser"):
        found = shutil.which(name)
        if found:
            return found
    if os.environ.get("CI"):
        sys.exit("Chromium is not installed, and CI must load the pages in it (.ci/run installs it)")
    print("skipped: no Chromium here (Debian's package chromium); CI installs it")
    sys.exit(77)


class Node:
    def __init__(self, tag, attrs, parent):
        self.tag, self.attrs, self.parent, self.children = tag, dict(attrs), parent, []

    def text(self):
        return "".join(c if isinstance(c, str) else c.text() for c in self.children)

    def all(self, tag=None, cls=None):
        for c in self.children:
            if isinstance(c, Node):
                if (tag is None or c.tag == tag) and (cls is None or cls in c.classes()):
                    yield c
                yield from c.all(tag, cls)

    def classes(self):
        return self.attrs.get("class", "").split()

    def cells(self):
        return [c for c in self.children if isinstance(c, Node) and c.tag in ("td", "th")]


class Tree(html.parser.HTMLParser):
    """The DOM as Chromium serialises it (every element closed)."""
    VOID = {"meta", "input", "col", "br", "img", "link"}

    def __init__(self, text):
        super().__init__(convert_charrefs=True)
        self.root = Node("#document", {}, None)
        self.at = self.root
        self.feed(text)

    def handle_starttag(self, tag, attrs):
        node = Node(tag, attrs, self.at)
        self.at.children.append(node)
        if tag not in self.VOID:
            self.at = node

    def handle_endtag(self, tag):
        node = self.at
        while node is not None and node.tag != tag:
            node = node.parent
        if node is not None and node.parent is not None:
            self.at = node.parent

    def handle_data(self, data):
        self.at.children.append(data)


class Pages:
    def __init__(self, checker, root, work):
        self.checker, self.root, self.work = checker, root, work
        self.runner = shlex.split(os.environ.get("STORY2INI_RUNNER", ""))
        self.browser = chromium()
        self.failures = 0

    def check(self, ok, what):
        if not ok:
            self.failures += 1
            print("FAILED:", what)

    def make(self, folder, args, language="C.UTF-8"):
        """Runs the checker in `folder` with --html=page.html; the report and the page's DOM."""
        env = dict(os.environ, LANG=language, LC_ALL=language)
        run = subprocess.run(self.runner + [self.checker, "--html=page.html"] + args, cwd=folder,
                             env=env, capture_output=True, timeout=120)
        page = folder / "page.html"
        self.check(page.exists(), f"{folder.name}: no page (status {run.returncode})")
        profile = self.work / "profile"
        dom = subprocess.run([self.browser, "--headless", "--no-sandbox", "--disable-gpu",
                              f"--user-data-dir={profile}", "--dump-dom", page.as_uri()],
                             env=dict(env, HOME=str(self.work)), capture_output=True,
                             timeout=120)
        self.check(dom.returncode == 0, f"{folder.name}: Chromium failed: {dom.stderr[-500:]}")
        return run.stdout.decode("utf-8"), Tree(dom.stdout.decode("utf-8")).root

    def links_resolve(self, name, dom):
        ids = {n.attrs["id"] for n in dom.all() if "id" in n.attrs}
        links = [n.attrs["href"] for n in dom.all("a") if "href" in n.attrs]
        self.check(links, f"{name}: no links")
        for href in links:
            self.check(href.startswith("#") and href[1:] in ids, f"{name}: link {href} leads nowhere")
        # Nothing from outside the page: no script, no image, no style sheet to fetch.
        for tag in ("script", "img", "link", "iframe", "object"):
            self.check(not list(dom.all(tag)), f"{name}: a {tag} element")

    def findings_on_rows(self, name, report, dom):
        """Each finding of the report is on the row right after its line's, and in the list."""
        told = re.findall(r"^[^:\n]+:(\d+):(?:\d+:)? (?:error|warning|note): .* \[([EWN]\d{3})\]$",
                          report, re.M)
        self.check(told, f"{name}: the report has no findings to look for")
        rows = list(dom.all("tr"))
        listed = [li for li in dom.all("li")]

        def anchors(row):  # the lines a row is the place of (a pair's: in its cells)
            return {n.attrs["id"] for n in [row] + list(row.all()) if "id" in n.attrs}

        def line_of(row):
            lines = [int(a[1:]) for a in anchors(row) if re.fullmatch(r"L\d+", a)]
            return min(lines) if lines else None

        for line, code in told:
            at = [i for i, r in enumerate(rows) if f"L{line}" in anchors(r)]
            if not at:
                # A line with no row of its own (a header-part line beside its original): the
                # finding comes before the rows of the lines after it.
                later = [i for i, r in enumerate(rows) if (line_of(r) or 0) > int(line)]
                self.check(later and any("f" in r.classes() and code in r.text()
                                         for r in rows[:later[0]]),
                           f"{name}: {code} of line {line} is not before the lines after it")
                continue
            # Past the rest of its rows (a merge's second row, an original's dropped line).
            after = []
            for r in rows[at[0] + 1:]:
                if "f" in r.classes():
                    after.append(r)
                elif after or any(a.startswith("L") for a in anchors(r)) or "head" in r.classes():
                    break
            self.check(any(code in r.text() for r in after),
                       f"{name}: {code} is not on line {line}'s row")
            self.check(any(li.text().startswith(f"line {line}: ") and code in li.text() or
                           li.text().startswith(f"{line} 行目: ") and code in li.text()
                           for li in listed), f"{name}: {code} of line {line} is not listed")

    def writer(self):
        folder = self.work / "review"
        folder.mkdir()
        story = (self.root / "examples/review/story.txt").read_bytes()
        (folder / "story.txt").write_bytes(story)
        report, dom = self.make(folder, [])
        lines = story.decode("cp932").split("\r\n")[:-1]
        rows = [r for r in dom.all("tr") if r.attrs.get("id", "").startswith("L")]
        self.check(len(rows) == len(lines), f"review: {len(rows)} rows for {len(lines)} lines")
        for number, (row, line) in enumerate(zip(rows, lines), 1):
            cells = row.cells()
            self.check(cells[0].text() == str(number), f"review: row {number} is numbered "
                       f"{cells[0].text()}")
            self.check(cells[1].text() == line, f"review: line {number} shows {cells[1].text()!r}")
        becomes = {r.attrs["id"]: r.cells()[2].text() for r in rows}
        for line, words in (("L2", "header part: copied"), ("L4", "section header [chapter1]"),
                            ("L5", "[chapter1] 0"), ("L9", "blank line"),
                            ("L10", "[chapter1] 4")):
            self.check(becomes[line] == words, f"review: {line} becomes {becomes[line]!r}")
        self.check(becomes["L14"].startswith("[chapter3 0"), f"review: L14 {becomes['L14']!r}")
        self.check("not read back as written: see line 13" in becomes["L14"],
                   "review: the mark of the entry under an unclosed header")
        self.findings_on_rows("review", report, dom)
        self.links_resolve("review", dom)
        codes = {n.attrs["id"] for n in dom.all("dt")}
        self.check({"E105", "W210", "W214", "W216", "N302"} <= codes, "review: the list of codes")
        # In Japanese, as the Japanese report reads.
        (folder / "page.html").unlink()
        report, dom = self.make(folder, [], "ja_JP.UTF-8")
        self.check(next(dom.all("html")).attrs.get("lang") == "ja", "review ja: lang")
        headings = [h.text() for h in dom.all("h2")]
        self.check(headings[:2] == ["指摘", "台本（1 行ずつ）"], f"review ja: headings {headings}")
        self.check(any("エラー" in n.text() and "E105" in n.text() for n in dom.all("tr", "f")),
                   "review ja: E105 in Japanese on its row")
        self.check(any(r.cells()[2].text() == "[chapter1] の 0" for r in dom.all("tr", "entry")),
                   "review ja: what an entry becomes")
        self.findings_on_rows("review ja", report, dom)

    def translation(self):
        folder = self.work / "translation"
        folder.mkdir()
        source = self.root / "examples/translation"
        for name in ("original.txt", "story.txt"):
            shutil.copy(source / name, folder / name)
        report, dom = self.make(folder, ["--like=original.txt"])
        rows = [r for r in dom.all("tr") if "p" in r.classes()]
        original = (source / "original.txt").read_bytes().decode("cp932").split("\r\n")
        translation = (source / "story.txt").read_bytes().decode("utf-8").split("\n")
        # The merge: one row of the translation beside two of the original.
        merged = [i for i, r in enumerate(rows) if any(c.attrs.get("rowspan") == "2" and
                                                       c.attrs.get("id", "").startswith("L")
                                                       for c in r.cells())]
        self.check(len(merged) == 1, f"translation: {len(merged)} merge rows")
        if merged:
            first, second = rows[merged[0]].cells(), rows[merged[0] + 1].cells()
            line = int(first[2].text())
            self.check(first[3].text() == translation[line - 1].rstrip("\r"),
                       "translation: the merged entry's text")
            self.check(len(second) == 2, "translation: the merge's second row holds the "
                       "original alone")
            pair = (int(first[0].text()), int(second[0].text()))
            self.check(pair == (5, 6), f"translation: the merge pairs with original lines {pair}")
            self.check([first[1].text(), second[1].text()] == [original[4], original[5]],
                       "translation: the original's two texts beside the merge")
            self.check("drift" in rows[merged[0]].classes() and
                       "drift" in rows[merged[0] + 1].classes(), "translation: drift marked")
        heads = [[c.text() for c in r.cells()] for r in dom.all("tr", "head")]
        self.check(["[chapter1] line 3", "[chapter1] line 3"] in heads, f"translation: {heads}")
        self.check(["not in the original", "[epilogue] line 12"] in heads, "translation: epilogue")
        self.findings_on_rows("translation", report, dom)
        self.links_resolve("translation", dom)
        # A dropped line: the original's row beside an empty cell.
        # (The epilogue goes too: its entry would make up the count, and be joined to
        # [chapter2] as a note in brackets.)
        kept = [l for l in (source / "story.txt").read_bytes().splitlines(keepends=True)
                if not l.startswith((b"I can see the stars.", b"[epilogue]", b"Spring came."))]
        (folder / "story.txt").write_bytes(b"".join(kept))
        (folder / "page.html").unlink()
        report, dom = self.make(folder, ["--like=original.txt"])
        dropped = [r for r in dom.all("tr", "p")
                   if len(r.cells()) == 3 and "none" in r.cells()[2].classes()]
        self.check(len(dropped) == 1, f"dropped: {len(dropped)} rows with an empty cell")
        if dropped:
            cells = dropped[0].cells()
            self.check([c.text() for c in cells[:2]] == ["11", original[10]] and
                       cells[2].text() == "" and "none" in cells[2].classes(),
                       f"dropped: {[c.text() for c in cells]}")
        self.findings_on_rows("dropped", report, dom)

    def hostile(self):
        folder = self.work / "hostile"
        folder.mkdir()
        lines = [b"<script>document.title='ran'</script>", b"</td></tr></table><img src=x>",
                 b"<b>bold</b> & &amp; \"q\" 'a'", b"zero\0byte", b"<!-- a comment",
                 b"\x82\xa0<i>\x82\xa2</i>"]
        (folder / "story.txt").write_bytes(b"[story]\r\n[<u>c</u>]\r\n" +
                                           b"".join(l + b"\r\n" for l in lines))
        report, dom = self.make(folder, [])
        body = next(dom.all("body"))
        made = {n.tag for n in body.all()} & {"script", "img", "b", "i", "u"}
        self.check(not made, f"hostile: elements made of the story: {made}")
        self.check(next(dom.all("title")).text().startswith("story.txt"), "hostile: a script ran")
        rows = {r.attrs["id"]: r.cells() for r in dom.all("tr") if "id" in r.attrs}
        shown = [rows[f"L{n}"][1].text() for n in range(3, 3 + len(lines))]
        expected = [l.decode("cp932", "replace") for l in lines]
        expected[3] = "zero\\x00byte"
        self.check(shown == expected, f"hostile: {shown}")
        self.check(rows["L3"][2].text() == "[<u>c</u>] 0", f"hostile: {rows['L3'][2].text()!r}")


def main():
    checker, root, work = str(Path(sys.argv[1]).resolve()), Path(sys.argv[2]), Path(sys.argv[3])
    if work.exists():
        shutil.rmtree(work)
    work.mkdir(parents=True)
    pages = Pages(checker, root, work)
    pages.writer()
    pages.translation()
    pages.hostile()
    if pages.failures:
        print(f"{pages.failures} failed")
        return 1
    print("pages as Chromium shows them: as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
