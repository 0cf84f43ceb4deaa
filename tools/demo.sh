#!/usr/bin/env bash
# Builds the sample textbase and opens the viewer on it.
#
#   tools/demo.sh <build-dir>        (make demo runs it after the build)
#
# Makes <build-dir>/demo/ afresh, copies the sample collection into it and
# runs the build chain there, one program after the other, as a user would:
#
#   quorconv SAMPLE 'texts/*.*'      the texts become SAMPLE.QUT and SAMPLE.QUD
#   quorcite SAMPLE SAMPLE.QUX       every word is cited, common words left out
#   quorsort SAMPLE                  the citations become the index
#   quorview SAMPLE                  the viewer
#
# The file pattern is quoted so that the shell leaves the wildcard to
# quorconv, which needs a folder separator in it. The viewer is started only
# when standard input and output are a terminal; otherwise the script says
# how to start it and ends.
set -euo pipefail

usage() {
    echo "usage: tools/demo.sh <build-dir>" >&2
    exit 2
}
fail() {
    echo "demo: $*" >&2
    exit 1
}

[ $# -eq 1 ] || usage
[ -d "$1" ] || fail "build folder '$1' not found; run 'make' first"
build=$(cd "$1" && pwd)
repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
samples="$repo/samples"
bin="$build/bin"
demo="$build/demo"

for prog in quorconv quorcite quorsort quorview; do
    [ -x "$bin/$prog" ] || fail "$bin/$prog is missing; build it with 'make' first"
done
[ -f "$samples/SAMPLE.QUX" ] || fail "the sample collection is missing from $samples"

# A fresh work folder: the texts in texts/, the exclusion file beside the base.
rm -rf "$demo"
mkdir -p "$demo/texts"
shopt -s nullglob
texts=("$samples"/*.TXT "$samples"/*.txt)
shopt -u nullglob
[ ${#texts[@]} -gt 0 ] || fail "no sample texts found in $samples"
cp "${texts[@]}" "$demo/texts/"
cp "$samples/SAMPLE.QUX" "$demo/"
cd "$demo"

# The demo stands on its own: drive C: stays unmapped, so quorcite and
# quorsort read the built-in CONFIG.SYS (FILES=40) whatever this shell maps.
unset QUOR_DRIVE_C

# Runs one step of the chain and shows its output. Through a pipe the
# programs do not clear the screen, so every report stays readable.
step() {
    local prog=$1
    shift
    local shown=$prog arg
    for arg in "$@"; do
        case $arg in
            *[*?\ ]*) shown+=" '$arg'" ;;
            *) shown+=" $arg" ;;
        esac
    done
    printf '\n==> %s\n\n' "$shown"
    local rc=0
    "$bin/$prog" "$@" | cat || rc=$?
    if [ "$rc" -ne 0 ]; then
        echo
        echo "demo: $prog ended with exit code $rc" >&2
        if [ "$rc" -gt 1 ] && [ -x "$bin/rtemsg" ]; then
            { "$bin/rtemsg" "$rc" | cat; echo; } >&2 || true
        fi
        exit "$rc"
    fi
}

echo "Sample textbase in $demo (${#texts[@]} documents)"
step quorconv SAMPLE 'texts/*.*'
step quorcite SAMPLE SAMPLE.QUX
step quorsort SAMPLE

cat <<'EOF'

Keys to try first in QUORVIEW:
  I, then type a term such as HARBOUR (or LAMP, WINTER, BREAD) and Enter;
  PgDn / PgUp page through the text, + and - step from citation to citation;
  Esc leaves the page viewer (Enter on an empty term returns to the prompt);
  ? shows the help, B asks a Boolean query, D picks a document, Q then Y quits.
EOF

if [ -t 0 ] && [ -t 1 ]; then
    printf '\nPress Enter to open the viewer (Ctrl-C to stop here). '
    read -r _ || exit 0
    exec "$bin/quorview" SAMPLE
fi

cat <<EOF

Not on a terminal, so the viewer is not started. To open it:
  cd $demo && $bin/quorview SAMPLE
EOF
