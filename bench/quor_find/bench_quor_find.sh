#!/bin/sh
# quor find on the kernel's documentation, side by side in one run with the
# peers a Unix user would reach for:
#
#   quor find -c KDOC interrupt          against  quest (Xapian) one-term query
#   quor find KDOC interrupt >/dev/null  against  rg -n -i -w interrupt FILES
#
# The collection is the linux-doc-6.1 package's .rst and .txt files (about
# 5,100), unpacked into one folder; the textbase is built from it with the
# large limits and the Xapian database with omindex, both once, in WORK
# (default: bench/quor_find beside the programs). Prints the median times,
# the ratios and the system calls of one quor run.
#
#   bench_quor_find.sh [BIN_DIR [WORK]]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
bin=$(cd "${1:-$here/../bin}" && pwd)
work=${2:-$here/quor_find}
docs=/usr/share/doc/linux-doc-6.1/Documentation
for tool in hyperfine rg quest omindex python3; do
  command -v $tool >/dev/null 2>&1 || { echo "bench_quor_find: $tool is not installed; skipped"; exit 0; }
done
[ -d "$docs" ] || { echo "bench_quor_find: linux-doc-6.1 is not installed; skipped"; exit 0; }
mkdir -p "$work"
cd "$work"

if [ ! -f KDOC.QUQ ]; then
  rm -rf flat && mkdir flat
  find "$docs" -type f \( -name '*.rst.gz' -o -name '*.txt.gz' -o -name '*.rst' -o -name '*.txt' \) | sort |
    while read -r f; do
      rel=${f#"$docs"/}
      name=$(printf '%s' "${rel%.gz}" | tr '/' '_')
      case $f in *.gz) gzip -dc "$f" >"flat/$name" ;; *) cp "$f" "flat/$name" ;; esac
    done
  QUOR_LIMITS=large "$bin/quorconv" KDOC 'flat/*.*' >build.log
  QUOR_LIMITS=large "$bin/quorcite" KDOC >>build.log
  QUOR_LIMITS=large "$bin/quorsort" KDOC >>build.log
fi
if [ ! -d xapdb ]; then
  omindex --db xapdb --url / --mime-type=rst:text/plain --mime-type=txt:text/plain flat >omindex.log 2>&1
fi

echo "== quor find on $(ls flat | wc -l) kernel documentation files ($(du -sh flat | cut -f1))"
echo "citations of INTERRUPT: $("$bin/quor" find -c KDOC interrupt); rg lines: $(rg -n -i -w interrupt flat | wc -l)"
hyperfine -N -w 5 -r 60 --export-json times.json \
  "$bin/quor find -c KDOC interrupt" \
  "quest -d xapdb interrupt" \
  "$bin/quor find KDOC interrupt" \
  "rg -n -i -w interrupt flat" >/dev/null 2>&1
python3 - <<'PY'
import json
r = {x["command"].split("/")[-1]: x for x in json.load(open("times.json"))["results"]}
def med(k): return r[k]["median"] * 1000
pairs = [("quor find -c KDOC interrupt", "quest -d xapdb interrupt", 1.0),
         ("quor find KDOC interrupt", "rg -n -i -w interrupt flat", 0.5)]
for a, b, limit in pairs:
    ratio = med(a) / med(b)
    print(f"{a:32s} {med(a):7.1f} ms   {b:28s} {med(b):7.1f} ms   ratio {ratio:.2f} (at most {limit})")
PY
if command -v strace >/dev/null 2>&1; then
  strace -f -c -o strace.txt "$bin/quor" find KDOC interrupt >/dev/null 2>&1
  echo "system calls of quor find KDOC interrupt: $(awk '/total/ {print $4}' strace.txt)"
  strace -f -c -o strace.txt "$bin/quor" find -c KDOC interrupt >/dev/null 2>&1
  echo "system calls of quor find -c KDOC interrupt: $(awk '/total/ {print $4}' strace.txt)"
fi
