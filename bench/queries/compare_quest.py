#!/usr/bin/env python3
"""quor find against Xapian's quest, side by side, on the same files.

Each pair of commands is run in turns (quor, quest, quor, quest, ...) so that
the load of a shared machine falls on both alike; the figure is the median
of each side's CPU time (user + system, from the kernel's account of the
child) and of its wall time, and their ratio quor / quest.

usage: compare_quest.py QUOR BASE XAPIAN_DB [RUNS]
  QUOR       the quor program
  BASE       a textbase made by quor build from a folder
  XAPIAN_DB  an omindex database of the same folder
"""
import os
import statistics
import subprocess
import sys
import time

# (what is measured, quor find's arguments, quest's query, quest's arguments)
PAIRS = [
    ("phrase of two common words", ['"page table"'], '"page table"', []),
    ("phrase, 10 best documents", ["--rank", "--top", "10", '"page table"'], '"page table"', ["-m", "10"]),
    ("NOT query", ["lock -spin"], "lock NOT spin", []),
    ("NOT query, 10 best documents", ["--rank", "--top", "10", "lock -spin"], "lock NOT spin", ["-m", "10"]),
    ("--rank --top 10 of two terms", ["--rank", "--top", "10", "memory OR barrier"], "memory barrier", ["-m", "10"]),
    ("--rank --top 10, both terms", ["--rank", "--top", "10", "memory barrier"], "memory AND barrier", ["-m", "10"]),
]


def run(argv):
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        p = subprocess.Popen(argv, stdout=null, stderr=null)
        _, status, usage = os.wait4(p.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) not in (0, 1):
        sys.exit("failed: " + " ".join(argv))
    return usage.ru_utime + usage.ru_stime, wall


def main():
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    quor, base, db = sys.argv[1:4]
    runs = int(sys.argv[4]) if len(sys.argv) > 4 else 41
    print(f"{'query':34} {'quor ms':>8} {'quest ms':>8} {'cpu ratio':>9} {'wall ratio':>10}")
    for name, find_args, quest_query, quest_args in PAIRS:
        options, query = find_args[:-1], find_args[-1]
        a = [quor, "find"] + options + [base, "--", query]
        b = ["quest", "-d", db] + quest_args + [quest_query]
        for _ in range(3):  # warm the caches
            run(a)
            run(b)
        ta, tb = [], []
        for _ in range(runs):
            ta.append(run(a))
            tb.append(run(b))
        ca, cb = statistics.median(t[0] for t in ta), statistics.median(t[0] for t in tb)
        wa, wb = statistics.median(t[1] for t in ta), statistics.median(t[1] for t in tb)
        print(f"{name:34} {ca * 1e3:8.2f} {cb * 1e3:8.2f} {ca / cb:9.2f} {wa / wb:10.2f}")


if __name__ == "__main__":
    main()
