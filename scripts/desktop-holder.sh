#!/usr/bin/env bash
# Starts or stops the holder of a test prefix's desktop
# (tests/support/desktop_holder.cpp): started apart from every test, with
# its input and output on /dev/null, so that explorer.exe and, on a wineserver
# not yet running, the server and Wine's services, all of which outlive the
# program that brought them up, hold no test's output open.
# Usage: desktop-holder.sh start|stop WINE_RUN HOLDER_EXE
#   WINE_RUN runs a Windows program in the prefix (build/windows/wine-run).
set -uo pipefail

wine_run=$2
holder=$3

# Runs the holder in another mode with its output kept in a file until it
# ends: should this be the program that starts the wineserver, the server
# takes /dev/null and the file with it, not the caller's output.
holder_says() {
  local said status
  said=$(mktemp)
  "$wine_run" "$holder" "$1" </dev/null >"$said" 2>&1
  status=$?
  cat "$said"
  rm -f "$said"
  return $status
}

case $1 in
  start)
    setsid "$wine_run" "$holder" hold </dev/null >/dev/null 2>&1 &
    holder_says wait
    ;;
  stop)
    holder_says stop
    ;;
  *)
    echo "usage: desktop-holder.sh start|stop WINE_RUN HOLDER_EXE" >&2
    exit 2
    ;;
esac
