#!/usr/bin/env bash
# Makes (once) a Wine prefix for tests: 32-bit unless asked for 64-bit, null
# graphics driver, no crash dialog, the Marlett font, settled so that
# programs started at the same moment do not race on it. Every prefix of the
# project (tests, the run command, the screenshots, the benchmark) is made
# here.
# Usage: wine-prefix.sh PREFIX [graphics-driver] [win32|win64]
#   win32 (the default): a 32-bit Windows. It is asked for by name, because
#         with Debian's wine64 installed beside wine32 Wine makes 64-bit
#         prefixes unless told otherwise.
#   win64: a 64-bit Windows on which trellis runs as a 32-bit program
#         (WoW64: Program Files (x86), SysWOW64, the registry's 32-bit view).
set -euo pipefail

prefix=$(realpath -m "$1")
driver=${2:-null}
arch=${3:-win32}
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

case $arch in
  win32) ;;
  win64)
    if ! command -v wine64 >/dev/null && [ ! -x /usr/lib/wine/wine64 ]; then
      echo "wine-prefix: a 64-bit prefix needs Debian's wine64" >&2
      exit 1
    fi
    ;;
  *)
    echo "wine-prefix: the architecture is win32 or win64, not \"$arch\"" >&2
    exit 2
    ;;
esac

# A prefix of the other architecture (made before prefixes said which) is
# made again: Wine cannot change it in place.
if [ -f "$prefix/.trellis-ready" ] && ! grep -qx "#arch=$arch" "$prefix/system.reg" 2>/dev/null; then
  rm -f "$prefix/.trellis-ready"
fi

if [ ! -f "$prefix/.trellis-ready" ]; then
  rm -rf "$prefix"
  mkdir -p "$(dirname "$prefix")"
  WINEARCH=$arch wineboot -i >/dev/null 2>&1
  wineserver -w
  wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
  wineserver -w
  touch "$prefix/.trellis-ready"
fi

# Debian's Wine looks for its own fonts where they are not installed, and
# without Marlett the caption's close box is drawn as the letter "r". Only
# Marlett: Wine's other fonts would change the dialogs' font metrics. Copied
# on every use, so that prefixes made before this also get it.
marlett=/usr/share/wine/fonts/marlett.ttf
if [ ! -f "$marlett" ]; then
  echo "wine-prefix: $marlett is missing (Debian package wine)" >&2
  exit 1
fi
cmp -s "$marlett" "$prefix/drive_c/windows/Fonts/marlett.ttf" ||
  cp "$marlett" "$prefix/drive_c/windows/Fonts/marlett.ttf"

# The driver can change between uses of the same prefix (tests: null; the
# run command with a display: x11). A prefix already set for this driver and
# brought up to this Wine (its update stamp is that of Wine's wine.inf, so
# that no program starts an update of it) is only left without a server,
# as after the update.
settled_for=$prefix/.trellis-driver
wine_inf=/usr/share/wine/wine.inf
if [ -f "$settled_for" ] && [ "$(cat "$settled_for")" = "$driver" ] && [ -f "$wine_inf" ] &&
  [ "$(tr -d '\r\n' <"$prefix/.update-timestamp" 2>/dev/null)" = "$(stat -c %Y "$wine_inf")" ]; then
  wineserver -k 2>/dev/null || true
  wineserver -w
  exit 0
fi
rm -f "$settled_for"
if [ "$driver" = null ]; then
  wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f >/dev/null 2>&1
else
  wine reg delete 'HKCU\Software\Wine\Drivers' /v Graphics /f >/dev/null 2>&1 || true
fi
wineserver -k 2>/dev/null || true
wineserver -w
wineboot -u >/dev/null 2>&1
wineserver -w
echo "$driver" >"$settled_for"
