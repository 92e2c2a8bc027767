#!/usr/bin/env python3
"""Copies C++ sources for a compiler that cannot turn UTF-8 literals into GBK.

The sources are UTF-8 and g++ compiles them with -fexec-charset=GB18030, so a
literal "期货" holds GBK bytes. clang only knows UTF-8 as execution set; for it
every non-ASCII character is written as octal escapes of its GB18030 bytes,
which gives the same bytes in literals (and leaves comments comments).
Usage: gbk_mirror.py SOURCE_ROOT DEST_ROOT PATH... (folders or files, relative
to SOURCE_ROOT). A copy is rewritten only when its text changes.
"""
import os
import sys


def convert(text):
    out = []
    for ch in text:
        if ord(ch) < 0x80:
            out.append(ch)
        else:
            # Octal escapes take at most three digits: a following digit stays itself.
            out.append("".join("\\%03o" % b for b in ch.encode("gb18030")))
    return "".join(out)


def mirror_file(src, dest):
    with open(src, encoding="utf-8") as f:
        text = convert(f.read())
    try:
        with open(dest, encoding="ascii") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    with open(dest, "w", encoding="ascii") as f:
        f.write(text)


def main():
    src_root, dest_root = sys.argv[1], sys.argv[2]
    for rel in sys.argv[3:]:
        src = os.path.join(src_root, rel)
        if os.path.isfile(src):
            mirror_file(src, os.path.join(dest_root, rel))
            continue
        for name in sorted(os.listdir(src)):
            if name.endswith((".cpp", ".h")):
                mirror_file(os.path.join(src, name), os.path.join(dest_root, rel, name))


if __name__ == "__main__":
    main()
