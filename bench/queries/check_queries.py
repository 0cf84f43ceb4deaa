#!/usr/bin/env python3
"""Checks quor find's exclusions and phrases against an evaluation of its own.

The lines a query cites are worked out here from the text of the textbase
alone (BASE.QUT and BASE.QUD, read as bytes), with code written apart from
the query engine's: the terms cut from the text by the textbase's term rule,
the AND of command B (each citation of a further term serving one of the
first), exclusions within the AND proximity, and phrases as runs of whole
words in the text, over a line end onto the next line but not further. The
answer of `quor find` must be the same citations.

usage: check_queries.py QUOR BASE [QUERIES_FILE] [-p N]
  QUERIES_FILE  one query a line ('#' starts a comment); without it a table
                of NOT and phrase queries for the kernel documentation
The query forms understood here: groups separated by ',' or OR; in a group,
terms, -term, NOT term and "phrases" (a '-' or NOT before a phrase too),
separated by spaces or AND.
"""
import json
import re
import subprocess
import sys

DEFAULT_QUERIES = [
    '"spin lock"',
    '"page table"',
    '"memory barrier"',
    '"device driver"',
    '"the kernel"',
    '"of the"',
    '"interrupt handler" -irq',
    'lock -spin',
    'lock NOT mutex',
    'memory -barrier -page',
    'warranty, license -gpl',
    '"spin lock" -irq, mutex -lock',
    'driver -"device driver"',
    'cache "cache line" -flush',
    'NOT_A_WORD_HERE "read copy update"',
]

LINE = 82
DOC = 1698
ACCENTS = {0x80: "C", 0x81: "U", 0x82: "E", 0x83: "A", 0x84: "A", 0x85: "A", 0x86: "A", 0x87: "C",
           0x88: "E", 0x89: "E", 0x8A: "E", 0x8B: "I", 0x8C: "I", 0x8D: "I", 0x8E: "A", 0x8F: "A",
           0x90: "E", 0x91: "AE", 0x92: "AE", 0x93: "O", 0x94: "O", 0x95: "O", 0x96: "U", 0x97: "U",
           0x98: "Y", 0x99: "O", 0x9A: "U", 0xA0: "A", 0xA1: "I", 0xA2: "O", 0xA3: "U", 0xA4: "N",
           0xA5: "N", 0xE1: "SS"}


class Rule:
    def __init__(self, words):
        self.words = words
        self.min = 2 if words else 3

    def fold(self, b):
        if 65 <= b <= 90:
            return chr(b)
        if 97 <= b <= 122:
            return chr(b - 32)
        if self.words and 48 <= b <= 57:
            return chr(b)
        if self.words:
            return ACCENTS.get(b, "")
        return ""

    def joiner(self, b):
        return b == 45 or (self.words and b == 95)


def read_textbase(base):
    qut = open(base + ".QUT", "rb").read()
    qud = open(base + ".QUD", "rb").read()
    lines = []
    for i in range(len(qut) // LINE):
        rec = qut[i * LINE:(i + 1) * LINE]
        first, last = rec[0], rec[1]
        lines.append((first, last, rec[2:2 + min(last, 80)]))
    docs = []
    for d in range(len(qud) // DOC):
        rec = qud[d * DOC:(d + 1) * DOC]
        first = int.from_bytes(rec[12:16], "little", signed=True)
        count = int.from_bytes(rec[16:18], "little")
        docs.append((first, count))
    return lines, docs


def index_terms(lines, docs, rule, once_a_line):
    """term -> list of (doc, line), cut as the builder cuts: every line of
    the text in order, a term ended at a break, cited at its first line
    (QUORCITE cites a term twice on a line twice; quor build once)."""
    doc_of = [0] * (len(lines) + 1)
    for d, (first, count) in enumerate(docs, 1):
        for a in range(first, first + count):
            if 1 <= a <= len(lines):
                doc_of[a] = d
    cited = {}
    state = {"t": "", "start": 0, "over": False, "hy": False}

    def end():
        t = state["t"].rstrip("_")
        if len(t) >= rule.min and t not in ("THE", "AND"):
            a = state["start"]
            d = doc_of[a]
            if d:
                c = cited.setdefault(t, [])
                at = (d, a - docs[d - 1][0] + 1)
                if not (once_a_line and c and c[-1] == at):
                    c.append(at)
        state.update(t="", over=False, hy=False)

    def word_break():
        if state["over"]:
            if not state["hy"]:
                end()
            return
        if state["t"].endswith("-"):
            state["t"] = state["t"][:-1]
            return
        if state["t"]:
            end()

    def term_break():
        if state["over"]:
            end()
            return
        if state["t"].endswith("-"):
            state["t"] = state["t"][:-1]
        if state["t"]:
            end()

    def add(chars, a):
        for c in chars:
            t = state["t"]
            if state["over"]:
                state["hy"] = c == "-"
                continue
            if c in "-_" and not t:
                continue
            after_hyphen = t.endswith("-")
            if len(t) == 16:
                if after_hyphen:
                    if c == "-":
                        continue
                elif not rule.words:
                    word_break()
                    t = state["t"]
                    if c == "-":
                        continue
                else:
                    state["over"] = True
                    state["hy"] = c == "-"
                    continue
            if t.endswith("-"):
                t = t[:-1]
            if not t:
                state["start"] = a
            state["t"] = t + c

    for a, (first, last, text) in enumerate(lines, 1):
        if first == 0:
            term_break()
        else:
            for b in text[first - 1:last]:
                f = rule.fold(b)
                if f:
                    add(f, a)
                elif b == 32:
                    word_break()
                elif rule.joiner(b):
                    add(chr(b), a)
                else:
                    term_break()
        word_break()
    return cited


def words_of(lines, first_addr, count, rule):
    """The whole words of a document's lines: (letters, line, end line),
    lines counted from 1 within the document."""
    out = []
    word, start, end_line, hyphen, unders = "", 0, 0, False, 0
    for i in range(count):
        first, last, text = lines[first_addr - 1 + i]
        n = i + 1
        if first == 0:
            if word:
                out.append((word, start, end_line))
            word, hyphen, unders = "", False, 0
            continue
        for b in text[first - 1:last]:
            f = rule.fold(b)
            if f:
                if not word:
                    start, unders = n, 0
                word += "_" * unders + f
                unders, hyphen, end_line = 0, False, n
            elif b == 32:
                if hyphen:
                    hyphen = False
                elif word:
                    out.append((word, start, end_line))
                    word, unders = "", 0
            elif b == 45:
                hyphen = hyphen or bool(word)
            elif rule.joiner(b):
                unders += 1 if word else 0
            else:
                if word:
                    out.append((word, start, end_line))
                word, hyphen, unders = "", False, 0
        if hyphen:
            hyphen = False
        elif word:
            out.append((word, start, end_line))
            word, unders = "", 0
    if word:
        out.append((word, start, end_line))
    return out


def phrase_words(text, rule):
    rec = (1, len(text), text.encode("cp437", "replace"))
    return [w for w, _, _ in words_of([rec], 1, 1, rule)]


def phrase_lines(lines, docs, rule, words):
    found = []
    n = len(words)
    for d, (first, count) in enumerate(docs, 1):
        if count == 0:
            continue
        tw = words_of(lines, first, count, rule)
        seen = set()
        for i in range(len(tw) - n + 1):
            if all(tw[i + j][0] == words[j] for j in range(n)) and all(
                    tw[i + j][1] <= tw[i + j - 1][2] + 1 for j in range(1, n)):
                if tw[i][1] not in seen:
                    seen.add(tw[i][1])
                    found.append((d, tw[i][1]))
    return sorted(found)


def and_merge(a, b, p):
    """Command B's AND: each entry of b pairs with at most one of a."""
    if not a or not b:
        return []
    near = lambda x, y: x[0] == y[0] and abs(x[1] - y[1]) <= p
    if len(a) == 1 and len(b) == 1:
        return a if near(a[0], b[0]) else []
    i = k = 0
    kept = []
    while i < len(a) and k < len(b):
        if near(a[i], b[k]):
            kept.append(a[i])
            i += 1
            k += 1
        elif a[i] < b[k]:
            i += 1
        else:
            k += 1
    return kept


def exclude(a, b, p):
    by_doc = {}
    for d, l in b:
        by_doc.setdefault(d, []).append(l)
    return [x for x in a if not any(abs(x[1] - l) <= p for l in by_doc.get(x[0], ()))]


def parse(query):
    groups = []
    for g in re.split(r'\s*(?:,|\bOR\b)\s*', query):
        items = []
        for m in re.finditer(r'(NOT\s+|-)?("([^"]*)"|[^\s"]+)', g):
            if m.group(2) == "AND":
                continue
            neg = bool(m.group(1))
            items.append((neg, "phrase", m.group(3)) if m.group(3) is not None else (neg, "term", m.group(2)))
        groups.append(items)
    return groups


def evaluate(query, p, lines, docs, rule, cited, phrases_cache):
    result = []
    for items in parse(query):
        def cites(kind, text):
            if kind == "term":
                word = "".join(rule.fold(b) or (chr(b) if rule.joiner(b) and b == 95 else "") for b in text.encode())
                return sorted(cited.get(word[:16], []))
            if text not in phrases_cache:
                phrases_cache[text] = phrase_lines(lines, docs, rule, phrase_words(text, rule))
            return phrases_cache[text]
        acc = None
        for neg, kind, text in items:
            if not neg:
                part = cites(kind, text)
                acc = part if acc is None else and_merge(acc, part, p)
        for neg, kind, text in items:
            if neg:
                acc = exclude(acc, cites(kind, text), p)
        result += acc
    return result


def main():
    args = [a for a in sys.argv[1:]]
    p = 1
    if "-p" in args:
        i = args.index("-p")
        p = int(args[i + 1])
        del args[i:i + 2]
    if len(args) < 2:
        sys.exit(__doc__)
    quor, base = args[0], args[1]
    queries = DEFAULT_QUERIES
    if len(args) > 2:
        queries = [q.strip() for q in open(args[2]) if q.strip() and not q.startswith("#")]
    info = subprocess.run([quor, "info", base], capture_output=True, text=True).stdout
    rule = Rule("term rule words" in info)
    lines, docs = read_textbase(base)
    cited = index_terms(lines, docs, rule, "made by quor build" in info)
    cache = {}
    failures = 0
    for q in queries:
        want = evaluate(q, p, lines, docs, rule, cited, cache)
        want_at = [docs[d - 1][0] + l - 1 for d, l in want]
        run = subprocess.run([quor, "find", "--json", "-p", str(p), base, "--", q], capture_output=True, text=True)
        got = [json.loads(line) for line in run.stdout.splitlines()]
        got_at = [o["address"] for o in got]
        # quor find prints a file line that the build wrapped into several
        # textbase lines once, at its first cited line: every printed line
        # must be a cited one, in the same order, and a cited line not
        # printed must follow a printed one closely in its document.
        it = iter(want_at)
        in_order = all(any(a == w for w in it) for a in got_at)
        printed = set(got_at)
        doc_at = {docs[d - 1][0] + l - 1: d for d, l in want}
        unprinted = [a for a in want_at if a not in printed]
        joined = all(any((a - k) in printed and doc_at.get(a - k) == doc_at[a] for k in range(1, 9))
                     for a in unprinted)
        ok = in_order and printed <= set(want_at) and joined
        failures += not ok
        print(f"{'ok  ' if ok else 'FAIL'} {len(want):7} cited  {len(got_at):7} printed  {q}")
        if not ok:
            missing = sorted(set(want_at) - set(got_at))[:5]
            extra = sorted(set(got_at) - set(want_at))[:5]
            print(f"     expected but not printed {missing}; printed but not expected {extra}")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
