#!/usr/bin/env bash
# Builds the MSI package with wixl so that the same files, version and time
# give the same bytes. wixl takes the cabinet's file times from the files
# and stamps the summary with a fresh package code and the clock, so the
# files are copied with the given time and the summary is set afterwards:
#   product code  from the version alone: every build of one version is the
#                 same product to Windows Installer, which then never
#                 installs it twice (see trellis.wxs);
#   package code  from the version and the packaged bytes;
# and the uninstall entry's EstimatedSize, the KiB the installed files take.
# Usage: make_msi.sh WXS FILES_DIR VERSION UNIX_TIME OUT_MSI
# FILES_DIR holds trellis.exe, zynmount.dll, README.txt and trellis.ico.
set -euo pipefail

wxs=$(realpath "$1")
files=$(realpath "$2")
version=$3
epoch=$4
out=$(realpath -m "$5")
here=$(cd "$(dirname "$0")" && pwd)
python=/usr/bin/python3

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for file in trellis.exe zynmount.dll README.txt trellis.ico; do
  cp "$files/$file" "$work/$file"
  touch -d "@$epoch" "$work/$file"
done

# Name-based UUIDs (RFC 4122 version 5) under a namespace of our own.
uuid_of() {
  "$python" -c 'import sys, uuid
print(str(uuid.uuid5(uuid.UUID("9b0e6c1e-51b4-4c1f-8d53-2f4f6f8e2d10"), sys.argv[1])).upper())' "$1"
}
product_code=$(uuid_of "trellis product $version")
content=$(cd "$work" && sha256sum trellis.exe zynmount.dll README.txt trellis.ico "$wxs" |
          cut -d' ' -f1 | tr -d '\n')
package_code=$(uuid_of "trellis package $version $content")

installed_bytes=$(cd "$work" && cat trellis.exe zynmount.dll README.txt | wc -c)
estimated_size=$(( (installed_bytes + 1023) / 1024 ))

(cd "$work" && TZ=UTC wixl -a x86 -D Version="$version" -D ProductCode="$product_code" \
  -D EstimatedSize="$estimated_size" -o "$work/package.msi" "$wxs")
"$python" "$here/msi_summary.py" "$work/package.msi" "$package_code" "$epoch"
mv "$work/package.msi" "$out"
