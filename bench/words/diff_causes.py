#!/usr/bin/env python3
# Why a line that one of quor find and rg -n -i -w names is not named by the
# other, for the word in $WORD: each such line of only.q (quor alone) and
# only.r (rg alone) gets one cause; prints "cause path:line" per line, then
# a summary line of the counts.
import os, re, collections

word = os.environ["WORD"]
letters = re.sub(r"[^0-9A-Za-z_\u00c0-\u017f]", "", word)
w = re.escape(word)
# The word with hyphens anywhere between its characters (UTF-8 for utf8).
hyphened = "-?".join(re.escape(c) for c in letters)

def line_of(ref):
    path, _, n = ref.rpartition(":")
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            for i, text in enumerate(f, 1):
                if i == int(n):
                    return text.rstrip("\n")
    except OSError:
        pass
    return ""

def cause(text, quor_alone):
    if quor_alone:
        if re.search(r"(?i)" + hyphened, text) and re.search(r"(?i)\w-\w", text):
            return "hyphen"  # a hyphen joins parts into the word (UTF-8 is UTF8)
        if re.search(r"(?i)[^\x00-\x7f]" + w + "|" + w + r"[^\x00-\x7f]", text):
            return "non-latin"  # letters rg takes as part of the word (CJK); the textbase holds '?'
        if re.search(r"(?i)_+" + w + r"\b", text):
            return "underscore"
        if len(text.expandtabs()) > 80:
            return "wrap"  # a word longer than 80 columns broken at the line's end
        return "other"
    if re.search(r"(?i)" + w + r"-(\w|\s|$)|\w-" + w, text):
        return "hyphen"  # part of a hyphenated word, which the index holds whole
    if re.search(r"(?i)[^\x00-\x7f]" + w + "|" + w + r"[^\x00-\x7f]", text):
        return "non-latin"
    if len(text.expandtabs()) > 80:
        return "wrap"
    if len(word) > 16:
        return "long"
    return "other"

counts = collections.Counter()
for name, alone in (("only.q", True), ("only.r", False)):
    for ref in open(name).read().split():
        c = cause(line_of(ref), alone)
        counts[c] += 1
        print(c, ref)
print(" ".join(f"{k} {v}" for k, v in sorted(counts.items())))
