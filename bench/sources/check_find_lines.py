#!/usr/bin/env python3
"""Checks quor find's answers against the files themselves, independently of
the textbase: for each query word, every PATH:LINE:text that `quor find`
prints must name an existing file whose line LINE (as sed counts lines, of
the decompressed text for a compressed file) holds the word, case- and
accent-blind; and `quor find -l` must name the files `rg -l -i -w` names,
the differences listed (they come from the term rules: words past 16
letters, a word joined by '-' or '_', the textbase's character set).

  check_find_lines.py QUOR BASE TREE WORD...   (run in the folder of the build)
"""
import gzip, bz2, lzma, os, re, subprocess, sys, unicodedata

quor, base, tree, words = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]

def fold(s):
    s = unicodedata.normalize("NFKD", s)
    s = "".join(c for c in s if not unicodedata.combining(c)).lower()
    # A hyphen or underscore inside a word joins it, as the term rule does.
    return re.sub(r"(?<=[a-z0-9])[-_](?=[a-z0-9])", "", s)

cache = {}
def lines_of(path):
    if path not in cache:
        opener = {".gz": gzip.open, ".bz2": bz2.open, ".xz": lzma.open}.get(os.path.splitext(path)[1], open)
        with opener(path, "rb") as f:
            data = f.read()
        cache[path] = data.decode("utf-8", "replace").split("\n")
    return cache[path]

bad = 0
for word in words:
    out = subprocess.run([quor, "find", base, word], capture_output=True, text=True, errors="replace").stdout
    printed = out.splitlines()
    wrong = []
    for l in printed:
        m = re.match(r"^(.*?):(\d+):(.*)$", l)
        if not m or not os.path.isfile(m.group(1)):
            wrong.append(("no such file", l)); continue
        path, n = m.group(1), int(m.group(2))
        src = lines_of(path)
        if n < 1 or n > len(src) or not re.search(r"(?<![a-z0-9])" + re.escape(word), fold(src[n - 1])):
            wrong.append(("line does not hold the word", l))
    bad += len(wrong)
    q = set(subprocess.run([quor, "find", "-l", base, word], capture_output=True, text=True,
                           errors="surrogateescape").stdout.splitlines())
    r = set(subprocess.run(["rg", "-l", "-i", "-w", "-z", word, tree], capture_output=True, text=True,
                           errors="surrogateescape").stdout.splitlines())
    print(f"{word}: {len(printed)} lines printed, {len(wrong)} wrong; -l {len(q)} files, rg -l {len(r)}, "
          f"only quor {len(q - r)}, only rg {len(r - q)}")
    for why, l in wrong[:3]:
        print(f"  {why}: {l[:120]}")
    for p in sorted(q - r)[:3]: print(f"  only quor: {p}")
    for p in sorted(r - q)[:3]: print(f"  only rg: {p}")
sys.exit(1 if bad else 0)
