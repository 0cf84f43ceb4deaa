#!/bin/sh
# quor build and glimpseindex side by side on the same tree: the kernel's
# documentation (linux-doc), copied and unpacked with gunzip -r, about 8,800
# text files in nested folders. Each program indexes the tree ROUNDS times,
# in turn, each time afresh (the index of the round before removed), and the
# best time of each is compared; the machine may be busy, so only the ratio
# means anything.
#
#   bench_quor_build [ROUNDS]        (QUOR=path of quor, DOCS=source tree)
set -eu
rounds=${1:-3}
quor=${QUOR:-@QUOR_BIN_DIR@/quor}
docs=${DOCS:-/usr/share/doc/linux-doc-6.1/Documentation}
if [ ! -d "$docs" ]; then echo "bench_quor_build: $docs is missing (apt-get install linux-doc-6.1)"; exit 0; fi
if ! command -v glimpseindex >/dev/null 2>&1; then echo "bench_quor_build: glimpseindex is missing"; exit 0; fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$docs" "$work/KDOC.src"
gunzip -rq "$work/KDOC.src" 2>/dev/null || true
files=$(find "$work/KDOC.src" -type f ! -name '.*' | wc -l)
bytes=$(find "$work/KDOC.src" -type f ! -name '.*' -exec cat {} + | wc -c)
mkdir -p "$work/glimpse"

# Seconds of one run of a command, to the millisecond.
seconds() {
  start=$(date +%s.%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}
best() { sort -n | head -1; }

: >"$work/q.times"
: >"$work/g.times"
i=0
while [ "$i" -lt "$rounds" ]; do
  # Each builds its index afresh: the last round's is removed first.
  rm -f "$work"/KDOC.QU?
  seconds "$quor" build -q "$work/KDOC" "$work/KDOC.src" >>"$work/q.times"
  rm -rf "$work/glimpse" && mkdir "$work/glimpse"
  seconds glimpseindex -H "$work/glimpse" "$work/KDOC.src" >>"$work/g.times"
  i=$((i + 1))
done
q=$(best <"$work/q.times")
g=$(best <"$work/g.times")

# What the textbase holds, from a last run with its summary.
summary=$("$quor" build "$work/KDOC" "$work/KDOC.src")
documents=$(echo "$summary" | awk '$1 == "documents" { gsub(",", "", $2); print $2 }')
not_text=$(echo "$summary" | sed -n 's/.* \([0-9,]*\) not text.*/\1/p' | tr -d ,)
not_text=${not_text:-0}
echo "quor build on the kernel documentation: $files files, $bytes bytes"
echo "$summary" | sed 's/^/  /'
printf 'quor build %.3f s, glimpseindex %.3f s (best of %d): ratio %.2f (to hold: at most 0.25)\n' \
  "$q" "$g" "$rounds" "$(echo "$q / $g" | bc -l)"
# Every file is a document, but those that are not text (the tree's images).
if [ $((documents + not_text)) -ge "$files" ]; then
  echo "every text file indexed: $documents documents, $not_text files not text, of $files files"
else
  echo "NOT every file indexed: $documents documents and $not_text not text, of $files files"
fi
