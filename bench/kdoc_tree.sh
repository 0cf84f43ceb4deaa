#!/bin/sh
# Copies the kernel documentation tree into FOLDER/kdoc, unpacked, for the
# benchmarks that measure on it: from SOURCE when it names a folder (an
# unpacked tree already), else from the linux-doc package's gzipped files.
# Prints the folder made, or nothing when there is no tree to copy.
#   kdoc_tree.sh FOLDER [SOURCE]
set -eu
folder=$1
source=${2:-}
package=/usr/share/doc/linux-doc-6.1/Documentation
if [ -n "$source" ] && [ -d "$source" ]; then
  cp -r "$source" "$folder/kdoc"
elif [ -d "$package" ]; then
  cp -r "$package" "$folder/kdoc"
  gunzip -rqf "$folder/kdoc" 2>/dev/null || true  # a link that leads nowhere stays as it is
else
  exit 0
fi
echo "$folder/kdoc"
