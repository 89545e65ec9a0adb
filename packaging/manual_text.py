#!/usr/bin/env python3
"""Renders a manual page as a text file a Windows writer opens with a double click: what man shows
at 100 columns, bold and underline taken out, UTF-8 with a byte-order mark (so that Notepad reads
it as UTF-8 on a Japanese system too) and CR LF line ends. The codes of the findings come from the
manual pages, which a test holds against the program's table of findings.

    manual_text.py PAGE OUTPUT"""
import os
import subprocess
import sys


def main():
    page, output = sys.argv[1:3]
    env = dict(os.environ, MANWIDTH="100", LC_ALL="C.UTF-8", MAN_KEEP_FORMATTING="")
    env.pop("MANPAGER", None)
    env["PAGER"] = "cat"
    r = subprocess.run(["man", "-l", page], env=env, capture_output=True, check=True)
    lines = []
    for line in r.stdout.decode("utf-8").split("\n"):
        out = []
        for c in line:
            if c == "\b":
                if out:
                    out.pop()
                continue
            out.append(c)
        lines.append("".join(out).rstrip())
    while lines and not lines[-1]:
        lines.pop()
    with open(output, "wb") as f:
        f.write(b"\xEF\xBB\xBF" + "\r\n".join(lines).encode("utf-8") + b"\r\n")


if __name__ == "__main__":
    main()
