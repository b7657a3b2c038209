#!/usr/bin/env bash
# Makes the README's picture of the main dialog, docs/main-dialog.png: the
# sample workstation in a prefix of its own (build/screenshot/), trellis.exe
# under Xvfb with ZY_Clash being configured, then Cancel, which changes
# nothing. Usage: scripts/screenshot.sh
set -uo pipefail

cd "$(dirname "$0")/.."
root=$PWD
source scripts/session-helpers.sh
bash scripts/install-deps.sh || exit 1
cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows -j4 --target trellis zynmount jobvex velmora2 sample_session \
  >/dev/null || { echo "screenshot: the build failed" >&2; exit 1; }

prefix=$root/build/screenshot/wineprefix
start_xvfb
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null; kill $xvfb_pid 2>/dev/null' EXIT

bash scripts/sample-workstation.sh "$prefix" "$root/build/windows" x11 || exit 1
export WINEPREFIX=$prefix
start_sample_server

mkdir -p docs
bmp=$root/build/screenshot/main-dialog.bmp
wine "$root/build/windows/tests/e2e/sample_session.exe" picture 'C:\ZYN\trellis\trellis.exe' \
  "$(winepath -w "$bmp")" || exit 1
convert "$bmp" -strip docs/main-dialog.png || exit 1
echo "docs/main-dialog.png written"
