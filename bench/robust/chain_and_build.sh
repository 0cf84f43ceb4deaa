#!/bin/sh
# Two writers of one base: the DOS chain (quorconv, quorcite, quorsort) and
# quor build run on the same base at the same moment, RUNS times (default
# 30), from two trees whose answers differ. Counts the runs after which the
# textbase answers as neither tree alone does (a set of mixed files), and
# the runs in which a writer had to wait for the other.
#   bench/robust/chain_and_build.sh build/bin [RUNS]
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
runs=${2:-30}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir a b
i=0
while [ $i -lt 400 ]; do
  printf 'lamp harbour line %s of tree a\r\n' $i > a/F$i.TXT
  printf 'lamp winter line %s of tree b\r\nlamp again\r\n' $i > b/F$i.TXT
  i=$((i + 1))
done
unset QUOR_DRIVE_C QUOR_LIMITS
export QUOR_LIMITS=large
"$bin/quorconv" X 'a\*.TXT' >/dev/null && "$bin/quorcite" X /A >/dev/null && "$bin/quorsort" X >/dev/null
"$bin/quor" find X lamp > answer_a
"$bin/quor" build -q --dos-terms --charset cp437 --no-wrap X b
"$bin/quor" find X lamp > answer_b
n=0; mixed=0; waited=0
while [ $n -lt "$runs" ]; do
  ( "$bin/quorconv" X 'a\*.TXT' && "$bin/quorcite" X /A && "$bin/quorsort" X ) > chain.out 2> chain.err &
  chain=$!
  "$bin/quor" build -q --dos-terms --charset cp437 --no-wrap X b 2> build.err || true
  wait $chain || true
  if grep -q 'waiting' chain.err build.err; then waited=$((waited + 1)); fi
  "$bin/quor" find X lamp > out 2>&1 || true
  if ! cmp -s out answer_a && ! cmp -s out answer_b; then mixed=$((mixed + 1)); fi
  n=$((n + 1))
done
echo "chain and build on one base: $n runs, $mixed mixed, $waited with a writer waiting"
