"""story2ini-check.exe's report redirected to a file on a Japanese Windows (wine with a Japanese
locale made for the test): in the console's code page, 932, where the editors and PowerShell
decode it; in UTF-8 with --encoding=utf-8. A folder with a Japanese name is in every place, as a
tag jump needs it; a character the code page lacks comes out as "?". Stories whose names the
code page cannot hold are read, and named as the code page can.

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
        "文字化けします。Shift_JIS（メモ帳は「ANSI」、VS Code はステータスバーの文字コードから"
        "「エンコード付きで保存」→「Japanese (Shift JIS)」）など、ゲームが読む文字コードで保存し直して"
        "ください。",
        f"台本\\b.txt(4): error E106: セクション [{name}] は 2 行目のセクションと同じ名前です（ゲームは"
        "大文字と小文字も、名前の前後の空白も区別しません）。ゲームは最初のものしか見つけられず、"
        "こちらのエントリはどれも読めません。どちらかの名前を変えてください。",
        "台本\\b.txt: セクション 3 個、エントリ 2 個。エラー 2 件、警告 0 件、備考 0 件",
    ]


# Names the ANSI code page cannot hold: the program takes its command line as wide characters.
# Each is given as a full path with blanks in it, as dropping a file onto the program's icon
# gives it; the report names it as the console's code page can (U+2661 and U+301C are not in
# code page 932: "?"), or exactly in UTF-8.
WIDE_NAMES = ["アリス♡ルート.txt", "第1章〜出会い〜.txt"]
FULL_WIDTH_SPACES = "[story]\r\n\u3000\r\n".encode("cp932")
W216 = ("(2): warning W216: 全角の空白だけの行は空行ではなく、エントリ [story] の 0 になります。"
        "ゲームには空のメッセージが出て、[story] のこれより後のエントリ番号は 1 ずつずれます。"
        "空行のつもりなら全角の空白を消してください。")


def wide_names(checker, wine, work, env):
    failures = []
    folder = work / "台本 フォルダ"
    folder.mkdir()
    for name in WIDE_NAMES:
        (folder / name).write_bytes(FULL_WIDTH_SPACES)
        given = "Z:" + str(folder / name).replace("/", "\\")
        for options, encoding, shown in [([], "cp932", given.replace("♡", "?").replace("〜", "?")),
                                         (["--encoding=utf-8"], "utf-8", given)]:
            out_path = work / "report.txt"
            with open(out_path, "wb") as out:
                r = subprocess.run([wine, checker, *options, given], cwd=work, stdout=out,
                                   stderr=subprocess.PIPE, env=env, timeout=300)
            got = [line for line in out_path.read_bytes().decode(encoding, "replace").splitlines()
                   if line]
            expected = [shown + W216,
                        shown + ": セクション 1 個、エントリ 1 個。エラー 0 件、警告 1 件、備考 0 件"]
            if r.returncode != 1 or got != expected:
                failures.append(f"{name} {options}: status {r.returncode}, as {encoding}:\n"
                                + "\n".join(got) + "\nexpected:\n" + "\n".join(expected))
    return failures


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
    failures += wide_names(checker, wine, work, env)
    if failures:
        print("\n\n".join(failures))
        return 1
    print("the report in a file: code page 932 by default, UTF-8 with --encoding=utf-8, "
          "a character code page 932 lacks as '?'; stories named with characters the ANSI code "
          "page lacks, given as full paths, are read")
    return 0


if __name__ == "__main__":
    sys.exit(main())
