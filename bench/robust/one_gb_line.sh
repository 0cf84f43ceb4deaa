#!/bin/sh
# Bounded memory of quor build: a 1 GB file of one line (words and spaces,
# no line end) built, with its time and largest resident size; and the
# kernel documentation tree under `ulimit -v 400000`, which must complete
# or stop with one message, never abort. Needs about 3 GB of disk.
#   bench/robust/one_gb_line.sh build/bin [KDOC]
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
kdoc=${2:-/work/corpora/kdoc}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
awk 'BEGIN { srand(1); split("lamp winter bread harbour alpha beta gamma delta", w, " ");
             for (n = 0; n < 1073741824; ) { s = w[int(rand() * 8) + 1] int(rand() * 1000) " "; printf "%s", s; n += length(s) } }' > line.txt
ls -l line.txt
/usr/bin/time -f "1 GB line: %e s, %M KB resident" "$bin/quor" build -q LINE line.txt
"$bin/quor" info LINE | grep -E '^(documents|lines|citations|files):'
if [ -d "$kdoc" ]; then
  cp -r "$kdoc" tree
  set +e
  ( ulimit -v 400000; "$bin/quor" build -q KDOC tree ) 2> err
  code=$?
  set -e
  echo "kernel tree under ulimit -v 400000: exit $code, $(wc -l < err) line(s) on standard error"
  cat err
  [ $code -le 1 ]
fi
