#!/usr/bin/env python3
"""Writes the seed corpora of the viewer's fuzz targets (viewer_open and
user_cits) from the seed textbase in tests/fuzz/textbase.

    tests/fuzz/make_viewer_seeds.py [--rebuild BIN_DIR]

With --rebuild, the seed textbase is made again first from the texts in
tests/fuzz/textbase/src with the quorconv, quorcite and quorsort of BIN_DIR.
The layouts are the ones viewer_open_fuzz.cc describes."""

import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
TEXTBASE = os.path.join(HERE, "textbase")
EXTS = ["QUD", "QUT", "QUQ", "QUI", "QUL"]
DOCREC, LINEREC, TERMREC, DOCLINE = 1698, 82, 22, 4


def rebuild(bin_dir):
    with tempfile.TemporaryDirectory() as work:
        shutil.copytree(os.path.join(TEXTBASE, "src"), os.path.join(work, "src"))
        for prog, args in (("quorconv", ["SEED", "src/*.TXT"]), ("quorcite", ["SEED"]), ("quorsort", ["SEED"])):
            subprocess.run([os.path.join(bin_dir, prog)] + args, cwd=work, check=True, stdout=subprocess.DEVNULL)
        for ext in EXTS:
            shutil.copy(os.path.join(work, "SEED." + ext), os.path.join(TEXTBASE, "SEED." + ext))


def seed_files():
    files = {}
    for ext in EXTS:
        with open(os.path.join(TEXTBASE, "SEED." + ext), "rb") as f:
            files[ext] = bytearray(f.read())
    return files


def part(b):
    assert len(b) <= 0xFFFF
    return struct.pack("<H", len(b)) + bytes(b)


def heads(qud):
    return b"".join(qud[i:i + 18] for i in range(0, len(qud), DOCREC))


def entries(quq):
    out = b""
    for h in range(15626):
        (v,) = struct.unpack_from("<i", quq, 4 * h)
        if v:
            out += struct.pack("<Hi", h, v)
    return out


def compact(f, doc_heads=None, hash_entries=None):
    return (bytes([1]) + part(heads(f["QUD"]) if doc_heads is None else doc_heads) + part(f["QUT"]) +
            part(entries(f["QUQ"]) if hash_entries is None else hash_entries) + part(f["QUI"]) + part(f["QUL"]))


def raw(f):
    return bytes([0]) + b"".join(part(f[e]) for e in EXTS)


def replace(ext, content):
    return bytes([2, EXTS.index(ext)]) + bytes(content)


def changed(base, **files):
    f = {k: bytearray(v) for k, v in base.items()}
    f.update({k: bytearray(v) for k, v in files.items()})
    return f


def set_doc(qud, d, first, count):
    struct.pack_into("<iH", qud, (d - 1) * DOCREC + 12, first, count)


def set_term(qui, n, first, count):
    struct.pack_into("<iH", qui, (n - 1) * TERMREC + 16, first, count)


def write_corpus(name, seeds):
    folder = os.path.join(HERE, "corpus", name)
    os.makedirs(folder, exist_ok=True)
    for old in os.listdir(folder):
        os.remove(os.path.join(folder, old))
    for seed, data in seeds.items():
        with open(os.path.join(folder, seed), "wb") as out:
            out.write(data)


def viewer_open_seeds(s):
    terms = len(s["QUI"]) // TERMREC
    lines = len(s["QUT"]) // LINEREC
    seeds = {"compact_sound": compact(s)}
    seeds["compact_empty_index"] = compact(changed(s, QUI=b"", QUL=b""), hash_entries=b"")
    seeds["compact_qut_short"] = compact(changed(s, QUT=s["QUT"][:-LINEREC]))
    seeds["compact_qul_short"] = compact(changed(s, QUL=s["QUL"][:-DOCLINE]))

    qud = bytearray(s["QUD"])
    (second,) = struct.unpack_from("<i", qud, DOCREC + 12)
    set_doc(qud, 3, second + 1, 1)
    seeds["compact_docs_overlap"] = compact(changed(s, QUD=qud))

    seeds["compact_hash_past_terms"] = compact(s, hash_entries=entries(s["QUQ"]) + struct.pack("<Hi", 12054, terms + 1))

    empty_doc = bytearray(s["QUD"][:DOCREC])
    set_doc(empty_doc, 1, lines + 1, 0)
    many = s["QUD"] + empty_doc * (1030 - len(s["QUD"]) // DOCREC)
    seeds["compact_many_docs"] = compact(changed(s, QUD=many))

    qui = bytearray(s["QUI"])
    (first,) = struct.unpack_from("<i", qui, (terms // 2 - 1) * TERMREC + 16)
    set_term(qui, terms // 2, first, len(s["QUL"]) // DOCLINE)
    seeds["compact_term_past_citations"] = compact(changed(s, QUI=qui))

    qul = bytearray(s["QUL"])
    struct.pack_into("<HH", qul, 0, 9, 1)
    struct.pack_into("<HH", qul, 4, 1, 999)
    struct.pack_into("<HH", qul, 8, 0, 0)
    seeds["compact_citations_outside"] = compact(changed(s, QUL=qul))

    seeds["raw_quq_short"] = raw(changed(s, QUQ=s["QUQ"][:100]))
    seeds["raw_one_document"] = raw(changed(s, QUD=s["QUD"][:DOCREC], QUQ=b""))
    for ext in EXTS:
        seeds["replace_" + ext.lower()] = replace(ext, s[ext])
    seeds["replace_qud_cut"] = replace("QUD", s["QUD"][:-100])
    seeds["replace_qud_empty"] = replace("QUD", b"")
    seeds["replace_qui_empty"] = replace("QUI", b"")
    return seeds


def user_cits_seeds():
    def quc(cits):
        return b"".join(struct.pack("<HH", d, l) for d, l in cits)
    return {
        "empty": b"",
        "three_bytes": b"\x01\x00\x01",
        "one": quc([(1, 1)]),
        "mixed": quc([(1, 1), (0, 0), (2, 4), (9, 1), (1, 999), (4, 1), (3, 1)]),
        "partial_record": quc([(2, 2)]) + b"\x01",
        "full": quc([(1, 2)] * 4096),
        "over_full": quc([(2, 1)] * 4100),
    }


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--rebuild":
        rebuild(sys.argv[2])
    elif len(sys.argv) != 1:
        sys.exit(__doc__)
    write_corpus("viewer_open", viewer_open_seeds(seed_files()))
    write_corpus("user_cits", user_cits_seeds())


if __name__ == "__main__":
    main()
