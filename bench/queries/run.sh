#!/bin/sh
# The query benchmark of make bench: a textbase of the kernel documentation
# made by quor build and an omindex database of the same files, then
# quor find against quest side by side (compare_quest.py) and the check of
# exclusions and phrases against an evaluation of their own
# (check_queries.py, on the textbase made with the DOS term rule too).
# Skipped when the corpus or Xapian's tools are missing.
# usage: run.sh BINDIR [CORPUS]   (CORPUS, or KDOC: an unpacked tree; default the
# linux-doc package, unpacked)
set -e
bin=$1
corpus=${2:-${KDOC:-}}
here=$(cd "$(dirname "$0")" && pwd)
if ! command -v quest >/dev/null 2>&1 || ! command -v omindex >/dev/null 2>&1; then
  echo "queries benchmark skipped: needs quest and omindex (xapian-tools, xapian-omega)"
  exit 0
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ -z "$(sh "$here/../kdoc_tree.sh" "$work" "$corpus")" ]; then
  echo "queries benchmark skipped: needs the kernel documentation (linux-doc-6.1) or a tree named by KDOC"
  exit 0
fi
cd "$work"
"$bin/quor" build -q KD kdoc
"$bin/quor" build -q --dos-terms KDQ kdoc
omindex --db "$work/xdb" --url / -G '*:text/plain' "$work/kdoc" >/dev/null 2>&1
echo "== quor find against quest (median of runs in turns; ratio quor / quest)"
python3 "$here/compare_quest.py" "$bin/quor" KD xdb
echo "== exclusions and phrases against an evaluation of their own"
python3 "$here/check_queries.py" "$bin/quor" KD || true
python3 "$here/check_queries.py" "$bin/quor" KDQ
