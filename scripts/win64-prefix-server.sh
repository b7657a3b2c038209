#!/usr/bin/env bash
# The 64-bit (WoW64) prefix of a build tree for the tests that also run
# there: "start" makes it if need be, starts its persistent wineserver and
# checks that a key a 32-bit program writes (as the tests' driver and
# trellis are) goes to the registry's 32-bit view, SOFTWARE\WOW6432Node
# seen from 64-bit Windows, and not to the 64-bit one; "stop" ends the server.
# Usage: win64-prefix-server.sh start|stop PREFIX
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(realpath -m "$2")
export WINEPREFIX=$prefix WINEDEBUG=-all

case $1 in
  start)
    bash "$root/scripts/wine-prefix.sh" "$prefix" null win64 || exit 1
    setsid wineserver -p </dev/null >/dev/null 2>&1 &
    # The first program brings up Wine's services; tests started with it
    # race. The services outlive this script: none may hold ctest's output.
    wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1
    probe='Quorvantis\trellis view probe'
    reg32='C:\windows\syswow64\reg.exe'
    wine "$reg32" add "HKLM\\SOFTWARE\\$probe" /v Probe /d 32 /f </dev/null >/dev/null 2>&1
    wine reg query "HKLM\\SOFTWARE\\WOW6432Node\\$probe" /v Probe /reg:64 </dev/null >/dev/null 2>&1
    in_32_bit_view=$?
    wine reg query "HKLM\\SOFTWARE\\$probe" /v Probe /reg:64 </dev/null >/dev/null 2>&1
    in_64_bit_view=$?
    wine "$reg32" delete "HKLM\\SOFTWARE\\$probe" /f </dev/null >/dev/null 2>&1
    if [ $in_32_bit_view != 0 ] || [ $in_64_bit_view = 0 ]; then
      echo "FAIL: a 32-bit program's key is not (only) under SOFTWARE\\WOW6432Node"
      exit 1
    fi
    echo "64-bit prefix ready: $prefix"
    ;;
  stop)
    wineserver -k 2>/dev/null
    exit 0
    ;;
  *)
    echo "usage: win64-prefix-server.sh start|stop PREFIX" >&2
    exit 2
    ;;
esac
