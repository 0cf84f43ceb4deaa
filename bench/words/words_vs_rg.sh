#!/bin/sh
# The term rule of quor build on real text, checked against ripgrep: for a
# held-back list of words from the kernel's documentation tree (accented
# words of its translations, words with digits, identifiers with
# underscores, two-letter command names), the files `quor find -l` names
# and the lines `quor find` prints are compared with what `rg -l -i -w` and
# `rg -n -i -w` give for the same word. Then the cost of the 2-character
# terms in the index, and the speed side by side: the build against
# glimpseindex, `quor find -c` of one term against Xapian's quest.
#
#   bench_words [TREE]   (QUOR=path of quor; TREE an unpacked tree, default the linux-doc package unpacked;
#                         SPEED=0 leaves out the timings)
set -eu
quor=${QUOR:-@QUOR_BIN_DIR@/quor}
tree=${1:-}
command -v rg >/dev/null 2>&1 || { echo "bench_words: rg is not installed; skipped"; exit 0; }
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
made=$(sh "$here/kdoc_tree.sh" "$work" "$tree")
[ -n "$made" ] || { echo "bench_words: no kernel documentation (linux-doc-6.1) and no TREE; skipped"; exit 0; }
mv "$made" "$work/src"
cd "$work"
"$quor" build -q KD src

# Words a user types, each checked as typed. Folding makes quor find a word
# in all its spellings (café also finds cafe), which rg -i -w does not; the
# folded spellings rg is given as well are listed after the word.
cat >words.txt <<'WORDS'
également egalement
données donnees
système systeme
déjà deja
être etre
für fur
über uber
Größe grosse
möglich moglich
français francais
bzip2
ipv6
x86
ext4
i2c
sha256
utf8
2024
404
arm64
v4l2
pthread_create
O_RDONLY
x86_64
GFP_KERNEL
copy_from_user
task_struct
kmalloc
spin_lock_irqsave
ls
cp
rm
dd
df
du
ps
mv
cd
WORDS

# rg reads the tree as quor build does: hidden entries left out, ignore
# files not honoured, binary files skipped.
rgw() { rg --no-ignore --no-messages -i -w "$@" src || true; }
# The word and its folded spellings as one pattern: a|b|c.
pattern() { printf '%s' "$*" | sed 's/  *$//; s/  */|/g'; }
agree=0 total=0
printf '%-20s %8s %8s %8s %8s  %s\n' word quor-l rg-l quor-n rg-n "differences (files / lines), lines by cause"
: >causes.txt
while read -r word spellings; do
  total=$((total + 1))
  p=$(pattern "$word $spellings")
  "$quor" find -l KD "$word" 2>/dev/null | sort >q.files || true
  rgw -l -e "$p" | sort >r.files
  "$quor" find KD "$word" 2>/dev/null | cut -d: -f1,2 | sort -u >q.lines || true
  rgw -n -e "$p" | cut -d: -f1,2 | sort -u >r.lines
  fd=$(comm -3 q.files r.files | wc -l)
  ld=$(comm -3 q.lines r.lines | wc -l)
  [ "$fd" -eq 0 ] && [ "$ld" -eq 0 ] && agree=$((agree + 1))
  comm -23 q.lines r.lines >only.q
  comm -13 q.lines r.lines >only.r
  why=$(WORD="$word" python3 "$here/diff_causes.py" 2>/dev/null | tee -a causes.txt | tail -1)
  printf '%-20s %8d %8d %8d %8d  %d / %d  %s\n' "$word" "$(wc -l <q.files)" "$(wc -l <r.files)" \
    "$(wc -l <q.lines)" "$(wc -l <r.lines)" "$fd" "$ld" "$why"
done <words.txt
echo "words whose files and lines agree exactly: $agree of $total"
grep '^other ' causes.txt | head -20 | sed 's/^/  unexplained: /'
echo "lines that differ for no cause of the rule: $(grep -c '^other ' causes.txt || true)"

# What the 2-character terms cost: their term records and citations, as
# parts of the index; and the index beside one cut by QUORCITE's rule.
"$quor" terms KD | awk '
  { n = length($1); t++; c += $2; if (n == 2) { t2++; c2 += $2 } }
  END { printf "2-character terms: %d of %d terms, %d of %d citations: %.1f%% of .QUI and %.1f%% of .QUL (%d bytes)\n",
               t2, t, c2, c, 100 * t2 / t, 100 * c2 / c, 22 * t2 + 4 * c2 }'
"$quor" build -q --dos-terms KDOS src
for b in KD KDOS; do
  printf '%s: .QUI %d bytes, .QUL %d bytes\n' "$b" "$(wc -c <$b.QUI)" "$(wc -c <$b.QUL)"
done

# Speed, side by side in one run.
if [ "${SPEED:-1}" = 1 ] && command -v hyperfine >/dev/null 2>&1; then
  if command -v glimpseindex >/dev/null 2>&1; then
    mkdir -p glimpse
    hyperfine -N -w 1 -r 5 --export-json build.json \
      "$quor build -q KD src" "glimpseindex -H glimpse src" >/dev/null 2>&1
    python3 -c '
import json
r = [x["median"] for x in json.load(open("build.json"))["results"]]
print(f"quor build {r[0]:.3f} s, glimpseindex {r[1]:.3f} s: ratio {r[0]/r[1]:.3f} (to hold: at most 0.25)")'
  fi
  if command -v omindex >/dev/null 2>&1 && command -v quest >/dev/null 2>&1; then
    omindex --db xapdb --url / src >/dev/null 2>&1 || true
    for t in interrupt bzip2 x86_64; do
      hyperfine -N -w 5 -r 40 --export-json find.json \
        "$quor find -c KD $t" "quest -d xapdb $t" >/dev/null 2>&1
      T=$t python3 -c '
import json, os
t = os.environ["T"]
r = [x["median"] * 1000 for x in json.load(open("find.json"))["results"]]
print(f"quor find -c {t}: {r[0]:.1f} ms, quest {r[1]:.1f} ms: ratio {r[0]/r[1]:.2f} (to hold: at most 1.0)")'
    done
  fi
fi
