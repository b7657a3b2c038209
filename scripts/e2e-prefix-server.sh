#!/usr/bin/env bash
# One of the end-to-end tests' further 32-bit test prefixes, a machine of its
# own beside the main test prefix: "start" makes it if need be, starts its
# persistent wineserver, brings up Wine's services and starts the holder of
# its desktop (desktop-holder.sh); "stop" ends the holder and the server.
# WINE_RUN (build/windows/wine-run) runs a program in the prefix that
# TRELLIS_TEST_PREFIX names, which this script sets.
# Usage: e2e-prefix-server.sh start|stop PREFIX WINE_RUN HOLDER_EXE
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(realpath -m "$2")
wine_run=$3
holder=$4
export WINEPREFIX=$prefix TRELLIS_TEST_PREFIX=$prefix WINEDEBUG=-all

case $1 in
  start)
    bash "$root/scripts/wine-prefix.sh" "$prefix" || exit 1
    setsid wineserver -p </dev/null >/dev/null 2>&1 &
    # The first program brings up Wine's services; tests started with it
    # race. The services outlive this script: none may hold ctest's output.
    wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1
    bash "$root/scripts/desktop-holder.sh" start "$wine_run" "$holder" || exit 1
    echo "test prefix ready: $prefix"
    ;;
  stop)
    bash "$root/scripts/desktop-holder.sh" stop "$wine_run" "$holder"
    status=$?
    wineserver -k 2>/dev/null
    exit $status
    ;;
  *)
    echo "usage: e2e-prefix-server.sh start|stop PREFIX WINE_RUN HOLDER_EXE" >&2
    exit 2
    ;;
esac
