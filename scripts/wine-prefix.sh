#!/usr/bin/env bash
# Makes (once) a Wine prefix for tests: 32-bit, null graphics driver, no
# crash dialog, settled so that programs started at the same moment do not
# race on it. Usage: wine-prefix.sh PREFIX [graphics-driver]
set -euo pipefail

prefix=$(realpath -m "$1")
driver=${2:-null}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

if [ ! -f "$prefix/.trellis-ready" ]; then
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  wineboot -i >/dev/null 2>&1
  wineserver -w
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
  touch "$prefix/.trellis-ready"
fi

# The driver can change between uses of the same prefix (tests: null; the
# run command with a display: x11).
if [ "$driver" = null ]; then
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
else
  wine reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f >/dev/null 2>&1 || true
fi
wineserver -k 2>/dev/null || true
wineserver -w
wineboot -u >/dev/null 2>&1
wineserver -w
