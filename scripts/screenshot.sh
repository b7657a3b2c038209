#!/usr/bin/env bash
# Makes the README's picture of the main dialog, docs/main-dialog.png: the
# sample workstation in a prefix of its own (build/screenshot/), trellis.exe
# under Xvfb with ZY_Clash being configured, then Cancel, which changes
# nothing. Usage: scripts/screenshot.sh
set -uo pipefail

cd "$(dirname "$0")/.."
root=$PWD
bash scripts/install-deps.sh || exit 1
cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows -j4 --target trellis zynmount jobvex velmora2 sample_session \
  >/dev/null || { echo "screenshot: the build failed" >&2; exit 1; }

prefix=$root/build/screenshot/wineprefix
display=90
while [ -e "/tmp/.X$display-lock" ] || [ -e "/tmp/.X11-unix/X$display" ]; do
  display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null; kill $xvfb_pid 2>/dev/null' EXIT
export DISPLAY=:$display
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

bash scripts/sample-workstation.sh "$prefix" "$root/build/windows" x11 || exit 1
export WINEPREFIX=$prefix WINEDEBUG=-all
setsid wineserver -p </dev/null >/dev/null 2>&1 &
wine reg add 'HKLM\System\CurrentControlSet\Control\ComputerName\ActiveComputerName' \
  /v ComputerName /d ZYNWS01 /f >/dev/null 2>&1

mkdir -p docs
bmp=$root/build/screenshot/main-dialog.bmp
wine "$root/build/windows/tests/e2e/sample_session.exe" picture 'C:\ZYN\trellis\trellis.exe' \
  "$(winepath -w "$bmp")" || exit 1
convert "$bmp" -strip docs/main-dialog.png || exit 1
echo "docs/main-dialog.png written"
