#!/bin/sh
# Builds the measuring collection: the COUNT smallest package copyright files
# of this machine (/usr/share/doc/*/copyright, by size, then name), each
# copied as NAME.TXT (NAME the package, upper case) into FOLDER/docs. With
# the default 386 files (about 780 KB) the fullest hash set holds about 7600
# citations, inside QUORSORT's DOS limit of 8192.
#
#   collection.sh FOLDER [COUNT]
set -eu
folder=$1
count=${2:-386}
mkdir -p "$folder/docs"
rm -f "$folder"/docs/*.TXT
for f in /usr/share/doc/*/copyright; do
  [ -f "$f" ] && stat -c '%s %n' "$f"
done | sort -k1,1n -k2 | head -n "$count" | while read -r size path; do
  name=$(basename "$(dirname "$path")" | tr 'a-z' 'A-Z')
  cp "$path" "$folder/docs/$name.TXT"
done
