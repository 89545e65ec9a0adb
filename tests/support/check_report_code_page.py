"""story2ini-check.exe's report redirected to a file on a Japanese Windows (wine with a Japanese
locale made for the test): in the console's code page, 932, where the editors and PowerShell
decode it; in UTF-8 with --encoding=utf-8. A folder with a Japanese name is in every place, as a
tag jump needs it; a character the code page lacks comes out as "?".

Usage: check_report_code_page.py CHECKER.EXE WINE WORK"""
import os
import shutil
import subprocess
import sys
from pathlib import Path

DUPLICATE = "[story]\r\n[第一章]\r\nx\r\n[第一章]\r\ny\r\n".encode("cp932")
# UTF-8 throughout, with a character (é) that code page 932 does not have.
FOREIGN = "[story]\r\n[café]\r\nx\r\n[café]\r\ny\r\n".encode("utf-8")

EXPECTED_DUPLICATE = [
    "台本\\a.txt(4): error E106: セクション [第一章] は 2 行目のセクションと同じ名前です（ゲームは"
    "大文字と小文字も、名前の前後の空白も区別しません）。ゲームは最初のものしか見つけられず、"
    "こちらのエントリはどれも読めません。どちらかの名前を変えてください。",
    "台本\\a.txt: セクション 3 個、エントリ 2 個。エラー 1 件、警告 0 件、備考 0 件",
]


def expected_foreign(name):
    return [
        "台本\\b.txt(1): error E115: ファイルが BOM なしの UTF-8 で保存されています。story2ini は"
        "バイトをそのまま書き写し、ゲームはそれを Shift_JIS として読むため、日本語を含む行はすべて"
        "文字化けします。Shift_JIS（メモ帳の「ANSI」）など、ゲームが読む文字コードで保存し直して"
        "ください。",
        f"台本\\b.txt(4): error E106: セクション [{name}] は 2 行目のセクションと同じ名前です（ゲームは"
        "大文字と小文字も、名前の前後の空白も区別しません）。ゲームは最初のものしか見つけられず、"
        "こちらのエントリはどれも読めません。どちらかの名前を変えてください。",
        "台本\\b.txt: セクション 3 個、エントリ 2 個。エラー 2 件、警告 0 件、備考 0 件",
    ]


def main():
    checker, wine, work = sys.argv[1:4]
    work = Path(work)
    shutil.rmtree(work, ignore_errors=True)
    (work / "台本").mkdir(parents=True)
    locale = work / "locale"
    locale.mkdir()
    made = subprocess.run(["localedef", "-i", "ja_JP", "-f", "UTF-8", str(locale / "ja_JP.UTF-8")],
                          capture_output=True)
    if not (locale / "ja_JP.UTF-8" / "LC_CTYPE").exists():
        print("skipped: the ja_JP locale cannot be made here (package locales):", made.stderr.decode())
        return 77
    (work / "台本" / "a.txt").write_bytes(DUPLICATE)
    (work / "台本" / "b.txt").write_bytes(FOREIGN)
    env = dict(os.environ, LOCPATH=str(locale), LC_ALL="ja_JP.UTF-8", WINEDEBUG="-all")
    failures = []
    for story, expected_local, expected_utf8 in [
            ("a.txt", EXPECTED_DUPLICATE, EXPECTED_DUPLICATE),
            ("b.txt", expected_foreign("caf?"), expected_foreign("café"))]:
        for options, encoding, expected in [([], "cp932", expected_local),
                                             (["--encoding=utf-8"], "utf-8", expected_utf8)]:
            # Standard output is a file here, as when a shell or an editor redirects it.
            out_path = work / "report.txt"
            with open(out_path, "wb") as out:
                r = subprocess.run([wine, checker, *options, "台本\\" + story], cwd=work, stdout=out,
                                   stderr=subprocess.PIPE, env=env, timeout=300)
            raw = out_path.read_bytes()
            try:
                got = raw.decode(encoding).split("\r\n" if b"\r\n" in raw else "\n")
            except UnicodeDecodeError as e:
                failures.append(f"{story} {options}: not {encoding}: {e}: {raw[:200]!r}")
                continue
            got = [line for line in got if line]
            if r.returncode != 2 or got != expected:
                failures.append(f"{story} {options}: status {r.returncode}, as {encoding}:\n"
                                + "\n".join(got) + "\nexpected:\n" + "\n".join(expected))
    if failures:
        print("\n\n".join(failures))
        return 1
    print("the report in a file: code page 932 by default, UTF-8 with --encoding=utf-8, "
          "a character code page 932 lacks as '?'")
    return 0


if __name__ == "__main__":
    sys.exit(main())
