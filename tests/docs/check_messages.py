#!/usr/bin/env python3
"""Fails when a message of the program is missing from a document a user reads for it.

The messages are taken from the program's own source (the byte strings in src/messages.h),
decoded from Shift_JIS (code page 932), and looked for, as UTF-8 text, in each document named on the command
line.

    check_messages.py SOURCE_ROOT DOCUMENT...
"""

import re
import sys
from pathlib import Path

MESSAGE = re.compile(r'inline constexpr std::string_view (kCannot\w+) =\s*((?:"[^"]*"\s*)+)sv;')


def messages(root):
    source = (Path(root) / "src" / "messages.h").read_text(encoding="utf-8")
    found = {}
    for name, literals in MESSAGE.findall(source):
        escaped = "".join(re.findall(r'"([^"]*)"', literals))
        raw = bytes(int(h, 16) for h in re.findall(r"\\x([0-9A-Fa-f]{2})", escaped))
        if len(raw) * 4 != len(escaped):
            sys.exit(f"{name}: not spelled as \\x bytes only")
        found[name] = raw.decode("cp932")
    return found


def main():
    root, documents = sys.argv[1], sys.argv[2:]
    found = messages(root)
    if len(found) < 4:
        sys.exit(f"only {len(found)} messages found in src/messages.h")
    missing = []
    for document in documents:
        text = (Path(root) / document).read_text(encoding="utf-8")
        missing += [f"{document}: {m} ({name})" for name, m in found.items() if m not in text]
    if missing:
        sys.exit("messages missing:\n  " + "\n  ".join(missing))
    print(f"{len(found)} messages in each of {', '.join(documents)}")


if __name__ == "__main__":
    main()
