#!/bin/sh
# quor build on a small folder, the size of a folder of notes: the
# package-copyright collection (bench/peers/collection.sh, 386 files, about
# 780 KB), side by side in one hyperfine run with the DOS chain on the same
# files (quorconv, quorcite, quorsort), an SQLite FTS5 load of the same
# lines and cat of the files; then the system calls and threads of one
# quor build (strace -f -c).
#
#   bench_small_build            (BIN=folder of the programs,
#                                 DOCS=a folder of *.TXT files to use instead)
#
# Each build starts in a folder without its last output (removed by
# --prepare, which is not timed). Bounds to hold, printed beside the
# figures: quor build at most 0.6 times the chain, 0.35 times the FTS5 load
# and 4 times cat; at most 2,000 system calls.
set -eu
bin=${BIN:-@QUOR_BIN_DIR@}
peers=@CMAKE_SOURCE_DIR@/bench/peers
for tool in hyperfine sqlite3 strace python3; do
  command -v "$tool" >/dev/null 2>&1 || { echo "bench_small_build: $tool is not installed; skipped"; exit 0; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -n "${DOCS:-}" ]; then
  mkdir -p "$work/docs" && cp "$DOCS"/*.TXT "$work/docs/"
else
  "$peers/collection.sh" "$work"
fi
cd "$work"
cat docs/*.TXT | tr -d '\r' | sed 's/^$/ /' | tr '\n' '\036' >lines.asc
printf 'CREATE VIRTUAL TABLE t USING fts5(line);\n.mode ascii\n.import lines.asc t\n' >load.sql
# The peer at its fastest: no rollback journal and no syncs (its load is
# then not durable, where quor build's is), the import one transaction.
printf 'PRAGMA journal_mode=OFF;\nPRAGMA synchronous=OFF;\n' | cat - load.sql >load_fast.sql

quor_job="\"$bin/quor\" build -q SB docs"
chain_job="\"$bin/quorconv\" QB \"docs/*.TXT\" >/dev/null && \"$bin/quorcite\" QB >/dev/null && \"$bin/quorsort\" QB >/dev/null"
fts5_job="sqlite3 fts.db <load.sql"
fts5_fast_job="sqlite3 fts_fast.db <load_fast.sql >/dev/null"
cat_job="cat docs/*.TXT >/dev/null"
hyperfine -N --warmup 3 --min-runs 30 --export-json times.json \
  --prepare "sh -c 'rm -f SB.*'" --prepare "sh -c 'rm -f QB.*'" --prepare "sh -c 'rm -f fts.db'" \
  --prepare "sh -c 'rm -f fts_fast.db'" --prepare true \
  -n quor "sh -c '$quor_job'" -n chain "sh -c '$chain_job'" -n fts5 "sh -c '$fts5_job'" \
  -n fts5-fast "sh -c '$fts5_fast_job'" \
  -n cat "sh -c '$cat_job'" >/dev/null

rm -f SB.*
strace -f -c -o calls.txt "$bin/quor" build -q SB docs >/dev/null 2>&1
calls=$(awk '$NF == "total" { print $4 }' calls.txt)
threads=$(awk '$NF == "clone3" || $NF == "clone" { n += $4 } END { print n + 0 }' calls.txt)
syncs=$(awk '$NF == "fdatasync" || $NF == "fsync" { n += $4 } END { print n + 0 }' calls.txt)

echo "quor build on a small folder: $(ls docs | wc -l) files, $(cat docs/*.TXT | wc -c) bytes"
CALLS=$calls THREADS=$threads SYNCS=$syncs python3 - <<'PY'
import json, os
r = {x["command"]: x for x in json.load(open("times.json"))["results"]}
def ms(n): return r[n]["median"] * 1000
print("Times (median of hyperfine runs, side by side):")
for n in ("quor", "chain", "fts5", "fts5-fast", "cat"):
    print(f"  {n:9s} {ms(n):8.2f} ms")
print(f"  quor / chain = {ms('quor') / ms('chain'):.2f}   (to hold: at most 0.6)")
print(f"  quor / fts5  = {ms('quor') / ms('fts5'):.2f}   (to hold: at most 0.35)")
print(f"  quor / fts5-fast = {ms('quor') / ms('fts5-fast'):.2f}   (the peer without journal or syncs)")
print(f"  quor / cat   = {ms('quor') / ms('cat'):.2f}   (to hold: at most 4)")
e = os.environ
print(f"System calls of quor build (strace -f -c): {e['CALLS']} (to hold: at most 2,000), "
      f"{e['THREADS']} threads started, {e['SYNCS']} syncs")
PY
