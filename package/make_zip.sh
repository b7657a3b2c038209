#!/usr/bin/env bash
# Builds a zip that the same files and time always give as the same bytes:
# the files in the order given, inside one folder, each with the given
# time (UTC) and plain permissions, without the extra fields that carry
# owners and access times.
# Usage: make_zip.sh OUT_ZIP FOLDER UNIX_TIME FILE...
set -euo pipefail

out=$(realpath -m "$1")
folder=$2
epoch=$3
shift 3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/$folder"
names=()
for file in "$@"; do
  name=$(basename "$file")
  cp "$file" "$work/$folder/$name"
  chmod 0644 "$work/$folder/$name"
  touch -d "@$epoch" "$work/$folder/$name"
  names+=("$folder/$name")
done
rm -f "$out.part"
(cd "$work" && TZ=UTC zip -q -X -D "$out.part" "${names[@]}")
mv "$out.part" "$out"
