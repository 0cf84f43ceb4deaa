#!/bin/sh
# Readers during rebuilds: READS runs of `quor find` (default 4000) while
# `quor build` replaces the textbase REBUILDS times (default 100), the
# builds alternating between two trees whose answers differ. Every answer
# must be wholly the old or the new one, and no run may call the textbase
# damaged. Prints the counts; exit 1 on any false "damaged" or mixed answer.
#   bench/robust/readers_during_rebuilds.sh build/bin [READS] [REBUILDS]
set -eu
bin=$(cd "${1:-build/bin}" && pwd)
reads=${2:-4000}
rebuilds=${3:-100}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir a b
i=0
while [ $i -lt 300 ]; do
  echo "lamp harbour line $i of tree a" > a/f$i.txt
  echo "lamp winter line $i of tree b" > b/f$i.txt
  [ $((i % 3)) -eq 0 ] && echo "lamp again in b $i" >> b/f$i.txt
  i=$((i + 1))
done
"$bin/quor" build -q X b && "$bin/quor" find X lamp > answer_b
"$bin/quor" build -q X a && "$bin/quor" find X lamp > answer_a

(
  n=0
  while [ $n -lt "$rebuilds" ]; do
    if [ $((n % 2)) -eq 0 ]; then t=b; else t=a; fi
    "$bin/quor" build -q X $t
    sleep 0.1
    n=$((n + 1))
  done
  touch builds_done
) &
builder=$!

r=0; old=0; new=0; damaged=0; mixed=0
while [ $r -lt "$reads" ]; do
  if "$bin/quor" find X lamp > out 2> err; then :; fi
  if cmp -s out answer_a; then old=$((old + 1))
  elif cmp -s out answer_b; then new=$((new + 1))
  elif [ -s err ]; then damaged=$((damaged + 1)); sed 's/^/  /' err | head -1
  else mixed=$((mixed + 1)); fi
  r=$((r + 1))
  # Keep reading while the builds go on, up to READS runs.
  [ -f builds_done ] && [ $r -ge "$reads" ] && break
done
wait $builder
echo "readers during rebuilds: $r runs during $rebuilds rebuilds: $old tree a, $new tree b, $damaged damaged, $mixed mixed"
[ $damaged -eq 0 ] && [ $mixed -eq 0 ]
