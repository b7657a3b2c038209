#!/usr/bin/env bash
# Sets up, or reuses, a Wine prefix holding the sample workstation of
# sample/: its registry (imported once), its product and project files
# (copied once, so that what a run changed stays for the next run), and the
# freshly built trellis.exe, zynmount.dll and the two stand-ins in
# C:\ZYN\trellis. On a 64-bit prefix (win64) the suite's keys go to the
# registry's 32-bit view (SOFTWARE\WOW6432Node), as a 32-bit suite's
# installer puts them and as trellis, a 32-bit program, reads them.
# Usage: sample-workstation.sh PREFIX BUILD_DIR [graphics-driver] [win32|win64]
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(realpath -m "$1")
build=$(realpath -m "$2")
driver=${3:-null}
arch=${4:-win32}

bash "$root/scripts/wine-prefix.sh" "$prefix" "$driver" "$arch"
export WINEPREFIX=$prefix WINEDEBUG=-all

if [ ! -f "$prefix/.trellis-sample" ]; then
  cp -r "$root/sample/drive_c/." "$prefix/drive_c/"
  wine reg import "$(winepath -w "$root/sample/workstation.reg")" /reg:32 >/dev/null 2>&1
  wineserver -w
  touch "$prefix/.trellis-sample"
fi

# No window manager runs under Xvfb: Wine then draws the windows' own
# captions and frames, as Windows would.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1

install=$prefix/drive_c/ZYN/trellis
mkdir -p "$install"
list=$build/sample-binaries.txt
if [ ! -f "$list" ]; then
  echo "sample-workstation: $list is missing: trellis.exe is not part of the build yet" >&2
  exit 1
fi
while read -r binary; do
  if [ ! -f "$binary" ]; then
    echo "sample-workstation: $binary has not been built" >&2
    exit 1
  fi
  cp "$binary" "$install/"
done < "$list"
