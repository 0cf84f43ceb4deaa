#!/usr/bin/env python3
"""Unpacks the kernel documentation (linux-doc-6.1: gzipped .rst and .txt
files) into one folder as NAME.TXT, DOS-style 8.3 names made unique, with
CR LF line ends. With --copies N the text is written N times (for the
doubling check), each copy under names of its own.

usage: make_corpus.py OUT_DIR [--copies N]
       make_corpus.py --dumps CORPUS_DIR SQLITE_DUMP XAPIAN_DUMP
The second form writes the same lines for the peers: one row per line for
sqlite3's .import in ascii mode, and one record per file for scriptindex.
"""
import gzip
import os
import re
import sys

SOURCE = "/usr/share/doc/linux-doc-6.1/Documentation"


def sources():
    found = []
    for root, _, files in os.walk(SOURCE):
        for f in files:
            if f.endswith(".rst.gz") or f.endswith(".txt.gz"):
                found.append(os.path.join(root, f))
    return sorted(found)


def short_name(path, taken):
    stem = os.path.basename(path).split(".")[0].upper()
    stem = re.sub(r"[^A-Z0-9]", "", stem) or "DOC"
    name = stem[:8]
    n = 1
    while name in taken:
        suffix = str(n)
        name = stem[: 8 - len(suffix)] + suffix
        n += 1
    taken.add(name)
    return name + ".TXT"


def dumps(corpus, sqlite_path, xapian_path):
    with open(sqlite_path, "wb") as sq, open(xapian_path, "wb") as xa:
        for name in sorted(os.listdir(corpus)):
            with open(os.path.join(corpus, name), "rb") as f:
                lines = f.read().split(b"\r\n")
            for i, line in enumerate(lines):
                clean = line.replace(b"\x1f", b" ").replace(b"\x1e", b" ")
                sq.write(name.encode() + b"\x1f" + str(i + 1).encode() + b"\x1f" + clean + b"\x1e")
            xa.write(b"name=" + name.encode() + b"\n")
            xa.write(b"text=" + (lines[0] if lines else b"") + b"\n")
            for line in lines[1:]:
                xa.write(b"=" + line + b"\n")
            xa.write(b"\n")


def main():
    if sys.argv[1] == "--dumps":
        dumps(sys.argv[2], sys.argv[3], sys.argv[4])
        return
    out = sys.argv[1]
    copies = int(sys.argv[sys.argv.index("--copies") + 1]) if "--copies" in sys.argv else 1
    os.makedirs(out, exist_ok=True)
    taken = set()
    files = sources()
    for _ in range(copies):
        for path in files:
            with gzip.open(path, "rb") as f:
                text = f.read()
            text = text.replace(b"\r\n", b"\n").replace(b"\n", b"\r\n")
            with open(os.path.join(out, short_name(path, taken)), "wb") as f:
                f.write(text)
    print(f"{len(files) * copies} files in {out}")


if __name__ == "__main__":
    main()
