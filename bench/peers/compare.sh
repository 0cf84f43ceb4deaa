#!/bin/sh
# The build chain and the viewer against their peers, side by side in one
# run on the package-copyright collection (collection.sh), and the system
# calls each QUOR program makes (strace), in all and per 1,000 records.
#
#   compare.sh BIN [WORK]     BIN: the folder of the built programs;
#                             WORK: a scratch folder (default: a new one)
#
# The jobs timed (hyperfine, one after the other in one run):
#   chain    quorconv QB 'docs/*.TXT', quorcite QB, quorsort QB, the last
#            textbase removed before each run
#   fts5     sqlite3 loading the same lines into an FTS5 table, one row a
#            line, the last table's file removed before each run
#   viewer   printf 'ISOFTWARE\rX\rQY' | quorview QB BH  (a term, its first
#            page, quit)
#   quest    quest, one term, on a Xapian database of the same files (built
#            beforehand with scriptindex)
# The figures to watch are the ratios chain/fts5 and viewer/quest. A record
# is a text line of the textbase (a LINEREC of QB.QUT).
set -eu
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=${2:-$(mktemp -d)}
for tool in strace hyperfine sqlite3 scriptindex quest python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "compare.sh: $tool is not installed; skipped"; exit 0; }
done
work=$(mkdir -p "$work" && cd "$work" && pwd)
cd "$work"
"$here/collection.sh" "$work"
printf 'ISOFTWARE\rX\rQY' >keys

build() { rm -f QB.*; "$bin/quorconv" QB 'docs/*.TXT' >/dev/null && "$bin/quorcite" QB >/dev/null &&
  "$bin/quorsort" QB >/dev/null; }
build
records=$(( $(stat -c %s QB.QUT) / 82 ))

# The peers' inputs: every line as a row for SQLite; every file as a
# document of lines for Xapian.
cat docs/*.TXT | tr -d '\r' | sed 's/^$/ /' | tr '\n' '\036' >lines.asc
printf 'CREATE VIRTUAL TABLE t USING fts5(line);\n.mode ascii\n.import lines.asc t\n' >load.sql
printf 'text : index\n' >index.script
for f in docs/*.TXT; do
  tr -d '\r' <"$f" | awk 'NR == 1 { printf "text=%s\n", $0; next } { printf "=%s\n", $0 }'
  echo
done >dump.txt
rm -rf xdb
scriptindex xdb index.script dump.txt >/dev/null

# System calls of each program (threads and children included).
calls() {
  strace -f -c -o calls.txt "$@" >/dev/null 2>&1 </dev/null || true
  awk '$NF == "total" { print $4 }' calls.txt
}
conv=$(rm -f QB.*; calls "$bin/quorconv" QB 'docs/*.TXT')
cite=$(calls "$bin/quorcite" QB)
sort=$(calls "$bin/quorsort" QB)
view=$(strace -f -c -o calls.txt "$bin/quorview" QB BH <keys >/dev/null 2>&1 || true; awk '$NF == "total" { print $4 }' calls.txt)
echo "Collection: $(ls docs | wc -l) files, $(cat docs/*.TXT | wc -c) bytes, $records text lines"
echo "System calls (strace -f -c):"
for row in "quorconv $conv" "quorcite $cite" "quorsort $sort" "chain $((conv + cite + sort))" "viewer $view"; do
  set -- $row
  awk -v n="$1" -v c="$2" -v r="$records" 'BEGIN { printf "  %-9s %7d calls  %7.1f per 1,000 records\n", n, c, c * 1000 / r }'
done

# Each build starts in a folder without the last one's output, removed
# before the timing (--prepare, one a command): removing it is no part of
# either job, and on a disk mounted with online discard the removal of
# synced files costs the device more than some of the jobs.
# The four jobs and what goes before each, for both ways of timing them.
chain_job="\"$bin/quorconv\" QB \"docs/*.TXT\" >/dev/null && \"$bin/quorcite\" QB >/dev/null && \"$bin/quorsort\" QB >/dev/null"
fts5_job="sqlite3 fts.db <load.sql"
viewer_job="\"$bin/quorview\" QB BH <keys >/dev/null"
quest_job="quest -d xdb software >/dev/null"
chain_prep="rm -f QB.*"
fts5_prep="rm -f fts.db"
hyperfine -N --warmup 3 --min-runs 20 --export-json times.json \
  --prepare "sh -c '$chain_prep'" --prepare "sh -c '$fts5_prep'" --prepare true --prepare true \
  -n chain "sh -c '$chain_job'" -n fts5 "sh -c '$fts5_job'" \
  -n viewer "sh -c '$viewer_job'" -n quest "sh -c '$quest_job'" >/dev/null
python3 - <<'PY'
import json
r = {x["command"]: x for x in json.load(open("times.json"))["results"]}
def ms(n): return r[n]["median"] * 1000
print("Times (median of hyperfine runs, side by side):")
for n in ("chain", "fts5", "viewer", "quest"):
    print(f"  {n:9s} {ms(n):8.2f} ms")
print(f"  chain / fts5   = {ms('chain') / ms('fts5'):.2f}   (to stay at or below 0.35)")
print(f"  viewer / quest = {ms('viewer') / ms('quest'):.2f}   (to stay at or below 1.0)")
PY
# The same ratios from runs taken in pairs, one of each job after the other
# (which goes first alternating), so that a machine whose load changes
# during the run weighs on both alike: the median of the pairs' ratios.
CHAIN_JOB="$chain_job" FTS5_JOB="$fts5_job" VIEWER_JOB="$viewer_job" QUEST_JOB="$quest_job" \
CHAIN_PREP="$chain_prep" FTS5_PREP="$fts5_prep" python3 - <<'PY'
import os, statistics, subprocess, time
null = open(os.devnull, "w")
def timed(prepare, command):
    subprocess.run(prepare, shell=True, stdout=null, stderr=null)
    start = time.perf_counter()
    subprocess.run(command, shell=True, stdout=null, stderr=null)
    return time.perf_counter() - start
env = os.environ
jobs = {
    "chain": (env["CHAIN_PREP"], env["CHAIN_JOB"]),
    "fts5": (env["FTS5_PREP"], env["FTS5_JOB"]),
    "viewer": (":", env["VIEWER_JOB"]),
    "quest": (":", env["QUEST_JOB"]),
}
def ratio(a, b, rounds):
    r = []
    for i in range(rounds):
        pair = (a, b) if i % 2 == 0 else (b, a)
        t = {n: timed(*jobs[n]) for n in pair}
        r.append(t[a] / t[b])
    return statistics.median(r)
print("Ratios of runs in pairs (median of 30 pairs):")
print(f"  chain / fts5   = {ratio('chain', 'fts5', 30):.2f}")
print(f"  viewer / quest = {ratio('viewer', 'quest', 30):.2f}")
PY
build  # leaves a whole textbase in WORK
