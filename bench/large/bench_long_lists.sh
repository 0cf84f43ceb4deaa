#!/bin/sh
# bench_long_lists: terms of more than 65,535 citations, measured and
# checked on the kernel documentation tree, once and seven times over in one
# folder (about 62,000 documents, under the 65,535-document ceiling), side by
# side in the same run:
#   - quor build of the seven copies against one copy (time ratio, at most
#     7.5) and its peak resident memory (at most 512 MB);
#   - quor find -c of KERNEL, DEVICE and DRIVER: seven times the one copy's,
#     and every term of quor terms seven times its count in the one copy;
#   - quor find -c KERNEL on the seven copies against Xapian's quest on an
#     omindex database of the same files (ratio at most 1.0);
#   - the viewer's I KERNEL with QUOR_LIMITS=large shows the whole count;
#   - the index rules and every term's full count (bench_large_check);
#   - one file of 200,000 lines with a word in each: find -c is 200,000, by
#     quor build and by the chain with QUOR_LIMITS=large;
#   - the chain with QUOR_LIMITS=large and with the DOS limits on a DOS-sized
#     collection: the files byte for byte equal.
# QUOR_KDOC names the unpacked tree (default /work/corpora/kdoc, else the
# linux-doc-6.1 package's, unpacked here), QUOR_SMALL a DOS-sized folder
# (default /work/corpora/copyright/docs, else the package copyright files),
# QUOR_BENCH_DIR the scratch folder. Installs what it lacks.
set -eu
BIN=$(cd "$(dirname "$0")/../bin" && pwd)
BENCH=$(cd "$(dirname "$0")" && pwd)
WORK=${QUOR_BENCH_DIR:-/tmp/quor-bench-long-lists}
mkdir -p "$WORK"

missing=""
command -v quest >/dev/null 2>&1 || missing="$missing xapian-tools"
command -v omindex >/dev/null 2>&1 || missing="$missing xapian-omega"
command -v hyperfine >/dev/null 2>&1 || missing="$missing hyperfine"
[ -x /usr/bin/time ] || missing="$missing time"
command -v python3 >/dev/null 2>&1 || missing="$missing python3"
KDOC=${QUOR_KDOC:-/work/corpora/kdoc}
[ -d "$KDOC" ] || [ -d /usr/share/doc/linux-doc-6.1/Documentation ] || missing="$missing linux-doc-6.1"
if [ -n "$missing" ]; then
  SUDO=""; [ "$(id -u)" = 0 ] || SUDO=sudo
  $SUDO apt-get update -qq && DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq $missing
fi
if [ ! -d "$KDOC" ]; then
  KDOC=$WORK/kdoc
  if [ ! -f "$KDOC/.done" ]; then
    rm -rf "$KDOC" && cp -r /usr/share/doc/linux-doc-6.1/Documentation "$KDOC"
    gunzip -rqf "$KDOC" 2>/dev/null || true  # a link that leads nowhere stays as it is
    touch "$KDOC/.done"
  fi
fi
SMALL=${QUOR_SMALL:-/work/corpora/copyright/docs}
if [ ! -d "$SMALL" ]; then
  SMALL=$WORK/copyright
  rm -rf "$SMALL" && mkdir -p "$SMALL"
  for f in /usr/share/doc/*/copyright; do p=${f%/copyright}; cp "$f" "$SMALL/${p##*/}.TXT"; done
fi

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }
median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
verdict() { if [ "$1" = 1 ]; then echo ok; else echo FAILS; fi; }

# ---- The tree once and seven times, each copy a folder of its own.
if [ ! -f "$WORK/s7/.done" ]; then
  rm -rf "$WORK/s1" "$WORK/s7" && mkdir -p "$WORK/s1" "$WORK/s7"
  cp -r "$KDOC" "$WORK/s1/kdoc"
  for i in 1 2 3 4 5 6 7; do cp -r "$KDOC" "$WORK/s7/copy$i"; done
  rm -f "$WORK"/s1/kdoc/.done "$WORK"/s7/copy*/.done
  touch "$WORK/s7/.done"
fi
cd "$WORK"
echo "bench_long_lists: $(find s1 -type f | wc -l) files once, $(find s7 -type f ! -name .done | wc -l) in seven copies"

# ---- The builds, one copy and seven in turn, so that the load of a shared
# machine falls on both alike.
: > b1; : > b7
for round in 1 2 3 4 5; do
  /usr/bin/time -f "%e %M" -a -o b1 "$BIN/quor" build -q S1 s1
  /usr/bin/time -f "%e %M" -a -o b7 "$BIN/quor" build -q S7 s7
done
t1=$(cut -d' ' -f1 b1 | median); t7=$(cut -d' ' -f1 b7 | median)
rss=$(cut -d' ' -f2 b1 b7 | sort -n | tail -1)
printf '  build, seven copies   %7.2f s   one copy %6.2f s   ratio %s (at most 7.5)\n' "$t7" "$t1" "$(ratio "$t7" "$t1")"
printf '  build peak memory     %7d kB (at most 524288): %s\n' "$rss" "$(verdict "$([ "$rss" -le 524288 ] && echo 1)")"

# ---- The counts: seven times one copy's, for the three terms and all.
for w in kernel device driver; do
  c1=$("$BIN/quor" find -c S1 "$w"); c7=$("$BIN/quor" find -c S7 "$w")
  printf '  find -c %-7s        %7s of seven copies, %6s of one: %s\n' "$w" "$c7" "$c1" \
    "$(verdict "$([ "$c7" -eq $((7 * c1)) ] && echo 1)")"
done
"$BIN/quor" terms S1 > terms1; "$BIN/quor" terms S7 > terms7
wrong=$(awk 'NR == FNR {one[$1] = $2; next} {if (one[$1] * 7 != $2) bad++} END {print bad + 0}' terms1 terms7)
printf '  every term            %7d terms, %s with a count not seven times the one copy'"'"'s\n' "$(wc -l < terms7)" "$wrong"
"$BIN/quor" info S7 | grep -E '^(documents|counts|maybe cut):' | sed 's/^/  info: /' | cut -c1-160
"$BENCH/bench_large_check" S7

# ---- quor find -c against quest, on the same files.
# Every file indexed as text (-G), as quor build reads them: by its
# default omindex leaves the .rst files out.
[ -f x7.db/.done ] || { rm -rf x7.db; omindex --db "$WORK/x7.db" --url / -G '*:text/plain' s7 >/dev/null 2>&1 &&
  touch x7.db/.done; }
# Side by side in one run, the median of each.
hyperfine -N -w 5 -r 60 --export-json times.json "$BIN/quor find -c S7 kernel" "quest -d $WORK/x7.db kernel" \
  >/dev/null 2>&1
median_of() { python3 -c "import json,sys; print(json.load(open(sys.argv[1]))['results'][int(sys.argv[2])]['median'])" times.json "$1"; }
qf=$(median_of 0); qq=$(median_of 1)
printf '  find -c kernel        %7.4f s   quest %7.4f s   ratio %s (at most 1.0)\n' "$qf" "$qq" "$(ratio "$qf" "$qq")"

# ---- The viewer's command I on the seven copies: every citation of the
# term (textbase lines; quor find -c counts the file lines they show).
printf 'Ikernel\r' > keys
QUOR_LIMITS=large "$BIN/quorview" S7 < keys > view.out 2>&1 || true
shown=$(grep -a -o 'Cit #1 of [0-9]*' view.out | head -1)
cits=$("$BIN/quor" terms S7 kernel | awk '$1 == "KERNEL" {print $2}')
printf '  viewer I KERNEL       "%s" (quor terms: %s): %s\n' "$shown" "$cits" \
  "$(verdict "$([ "$shown" = "Cit #1 of $cits" ] && echo 1)")"

# ---- One file of 200,000 lines, a word in each.
rm -rf long && mkdir -p long/in && cd long
python3 -c "
with open('in/LOG.TXT', 'w') as f:
    for i in range(200000): f.write('fix number %d of the log\n' % i)
"
"$BIN/quor" build -q L in
QUOR_LIMITS=large "$BIN/quorconv" C 'in/*.*' >/dev/null
QUOR_LIMITS=large "$BIN/quorcite" C >/dev/null
QUOR_LIMITS=large "$BIN/quorsort" C >/dev/null
cb=$("$BIN/quor" find -c L fix); cc=$("$BIN/quor" find -c C fix)
printf '  200,000 lines         find -c fix: %s by quor build, %s by the chain: %s\n' "$cb" "$cc" \
  "$(verdict "$([ "$cb" = 200000 ] && [ "$cc" = 200000 ] && echo 1)")"
cd "$WORK"

# ---- The DOS and the large limits on a DOS-sized collection.
rm -rf small && mkdir -p small/dos small/large
cp -r "$SMALL" small/in
for limits in dos large; do
  (cd small/$limits && QUOR_LIMITS=$limits "$BIN/quorconv" S "../in/*.*" >/dev/null &&
     QUOR_LIMITS=$limits "$BIN/quorcite" S >/dev/null && QUOR_LIMITS=$limits "$BIN/quorsort" S >/dev/null)
done
same=1
for ext in QUT QUD QUI QUL QUQ; do cmp -s small/dos/S.$ext small/large/S.$ext || same=0; done
printf '  DOS-sized collection  %s files: the DOS and the large limits write the same bytes: %s\n' \
  "$(ls "$SMALL" | wc -l)" "$(verdict "$same")"
