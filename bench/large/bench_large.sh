#!/bin/sh
# bench_large: the kernel documentation (linux-doc-6.1, about 5,100 .rst
# and .txt files) as one large textbase, built with QUOR_LIMITS=large and
# measured side by side, in the same run, with the peers on the same files:
#   - the whole build chain (quorconv, quorcite, quorsort) against
#     glimpseindex on the folder and sqlite3 loading its lines into FTS5;
#   - a scripted viewer run (start, I, a term, its first page, quit)
#     against a Xapian quest one-term query;
#   - quorsort's peak resident memory, and the build of twice the text;
#   - the DOS limits still stop at the 1025th document; the index passes
#     every rule of a complete index and every term is found with its
#     count; a build interrupted in quorsort leaves no work or run file.
# Installs what it lacks. QUOR_BENCH_DIR sets the scratch folder.
set -eu
BIN=$(cd "$(dirname "$0")/../bin" && pwd)
BENCH=$(cd "$(dirname "$0")" && pwd)
SRC=@CMAKE_CURRENT_SOURCE_DIR@
WORK=${QUOR_BENCH_DIR:-/tmp/quor-bench-large}
mkdir -p "$WORK"

# ---- What the benchmark needs.
missing=""
[ -d /usr/share/doc/linux-doc-6.1/Documentation ] || missing="$missing linux-doc-6.1"
command -v glimpseindex >/dev/null 2>&1 || missing="$missing glimpse"
command -v sqlite3 >/dev/null 2>&1 || missing="$missing sqlite3"
command -v quest >/dev/null 2>&1 || missing="$missing xapian-tools"
command -v hyperfine >/dev/null 2>&1 || missing="$missing hyperfine"
[ -x /usr/bin/time ] || missing="$missing time"
command -v python3 >/dev/null 2>&1 || missing="$missing python3"
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi

now() { date +%s.%N; }
# The median of the numbers on standard input.
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }

# ---- The collection, once and twice over, and the peers' input.
[ -f "$WORK/one/.done" ] || { rm -rf "$WORK/one"; python3 "$SRC/make_corpus.py" "$WORK/one" >/dev/null; touch "$WORK/one/.done"; }
[ -f "$WORK/two/.done" ] || { rm -rf "$WORK/two"; python3 "$SRC/make_corpus.py" "$WORK/two" --copies 2 >/dev/null; touch "$WORK/two/.done"; }
[ -f "$WORK/xapian.dump" ] || python3 "$SRC/make_corpus.py" --dumps "$WORK/one" "$WORK/lines.asc" "$WORK/xapian.dump"
files=$(ls "$WORK/one" | wc -l)
bytes=$(cat "$WORK"/one/*.TXT | wc -c)

# One build of the chain in folder $1 from corpus $2; prints seconds and
# quorsort's peak resident kilobytes.
chain() {
  rm -rf "$1" && mkdir -p "$1" && cd "$1"
  t0=$(now)
  QUOR_LIMITS=large "$BIN/quorconv" K "$2/*.TXT" >/dev/null
  QUOR_LIMITS=large "$BIN/quorcite" K >/dev/null
  QUOR_LIMITS=large /usr/bin/time -f %M -o sort.rss "$BIN/quorsort" K >/dev/null
  t1=$(now)
  echo "$(awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}') $(cat sort.rss)"
  cd "$WORK"
}

echo "bench_large: $files files, $bytes bytes of kernel documentation (QUOR_LIMITS=large)"
: > "$WORK/chain1" ; : > "$WORK/chain2"; : > "$WORK/glimpse"; : > "$WORK/sqlite"
# Interleaved rounds, so that the load of a shared machine falls on all alike.
for round in 1 2 3; do
  chain "$WORK/tb1" "$WORK/one" >> "$WORK/chain1"
  chain "$WORK/tb2" "$WORK/two" >> "$WORK/chain2"
  if [ "$round" -le 2 ]; then
    rm -rf "$WORK/glimpse.idx" && mkdir "$WORK/glimpse.idx"
    t0=$(now); glimpseindex -H "$WORK/glimpse.idx" -o "$WORK/one" >/dev/null 2>&1; t1=$(now)
    awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}' >> "$WORK/glimpse"
    rm -f "$WORK/fts.db"
    t0=$(now)
    printf 'CREATE VIRTUAL TABLE lines USING fts5(doc UNINDEXED, line UNINDEXED, text);\n.mode ascii\n.import %s lines\n' \
      "$WORK/lines.asc" | sqlite3 "$WORK/fts.db"
    t1=$(now)
    awk -v a="$t0" -v b="$t1" 'BEGIN {print b - a}' >> "$WORK/sqlite"
  fi
done
c1=$(cut -d' ' -f1 "$WORK/chain1" | median)
c2=$(cut -d' ' -f1 "$WORK/chain2" | median)
rss=$(cut -d' ' -f2 "$WORK/chain1" "$WORK/chain2" | sort -n | tail -1)
gl=$(median < "$WORK/glimpse")
sq=$(median < "$WORK/sqlite")
printf '  build chain            %7.3f s   glimpseindex %7.3f s   ratio %s (at most 0.25)\n' "$c1" "$gl" "$(ratio "$c1" "$gl")"
printf '                                       sqlite3 FTS5 %7.3f s   ratio %s (at most 0.15)\n' "$sq" "$(ratio "$c1" "$sq")"
printf '  twice the text         %7.3f s   ratio to once %s (at most 2.2)\n' "$c2" "$(ratio "$c2" "$c1")"
printf '  quorsort peak memory   %7d kB (under 262144)\n' "$rss"

# ---- The viewer against quest, on the same files.
[ -d "$WORK/xapian.db" ] || scriptindex "$WORK/xapian.db" "$SRC/xapian.script" "$WORK/xapian.dump" >/dev/null
printf 'Ikernel\rQ\rqy' > "$WORK/keys"
cd "$WORK/tb1"
# Both through the shell, which the viewer's redirected keys need.
hyperfine -w 5 -r 50 --export-json "$WORK/quest.json" "quest -d $WORK/xapian.db kernel > /dev/null" >/dev/null 2>&1
hyperfine -w 5 -r 50 --export-json "$WORK/view.json" "$BIN/quorview K < $WORK/keys > /dev/null" >/dev/null 2>&1
mean() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][0]['mean'])" "$1"; }
qv=$(mean "$WORK/view.json"); qq=$(mean "$WORK/quest.json")
printf '  viewer run             %7.4f s   quest query  %7.4f s   ratio %s (at most 1.0)\n' "$qv" "$qq" "$(ratio "$qv" "$qq")"

# ---- The checks.
"$BENCH/bench_large_check" K
cd "$WORK"
rm -rf dos && mkdir dos && cd dos
set +e
"$BIN/quorconv" K "$WORK/one/*.TXT" > conv.out
code=$?
set -e
printf '  DOS limits: quorconv exit %s, %s\n' "$code" "$(grep -a '^\*' conv.out | tail -1)"
# A build stopped by a signal in quorsort: the earlier index stays, and no
# work or run file is left.
cd "$WORK/tb1"
QUOR_LIMITS=large "$BIN/quorcite" K >/dev/null
before=$(cat K.QUI K.QUL K.QUQ | cksum)
set +e
QUOR_LIMITS=large timeout -s INT 0.1 "$BIN/quorsort" K >/dev/null
code=$?
set -e
after=$(cat K.QUI K.QUL K.QUQ | cksum)
left=$(ls | grep -c -E 'I\$|ISORT|\.tmp|~' || true)
[ "$before" = "$after" ] && same=whole || same=CHANGED
printf '  interrupted quorsort: exit %s, previous index %s, %s work or run files left\n' "$code" "$same" "$left"
