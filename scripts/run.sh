#!/usr/bin/env bash
# The run command: installs what is missing, builds the Windows preset, sets
# up (or reuses) a Wine prefix holding the sample workstation under
# build/run/, and starts trellis.exe in it.
#   With a display ($DISPLAY set): the dialog appears for you to work in.
#   Without one, or with --headless: the typical run (ZY_Clash, "Remote
#   Node:" on ALL, SRV1, OK, Yes) is performed under Xvfb by the driver, and
#   a picture of trellis's windows at each step is saved in
#   build/run/screenshots/.
#   -q starts trellis.exe in quiet mode, as a log-on script does: it ends at
#   once with exit code 4 when no installed product lacks a queue, otherwise
#   its dialog appears (and, without a display, the typical run follows).
# Either way it then prints the batch service's queues, queue.lst and the
# report of trellis.exe -list; moves the project's archive queue to its
# other node in queue.lst (ZYarchival=ARCH1 becomes ARCH2, or back), as an
# administrator edits it when a server moves; runs trellis.exe -sync, which
# brings the workstation in line; and prints -list again.
# The prefix stays, so a second run starts from what the first left; remove
# build/run/ to start from the bare sample again.
# Usage: scripts/run.sh [--headless] [-q]
set -uo pipefail

cd "$(dirname "$0")/.."
root=$PWD
source scripts/session-helpers.sh
headless=0
arguments=""
for option in "$@"; do
  case $option in
    --headless) headless=1 ;;
    -q) arguments="-q" ;;
    *) echo "usage: scripts/run.sh [--headless] [-q]" >&2; exit 2 ;;
  esac
done
[ -n "${DISPLAY:-}" ] || headless=1

source scripts/jobs.sh
bash scripts/install-deps.sh || exit 1
build_sample_binaries run sample_session || exit 1

build=$root/build/windows
run_dir=$root/build/run
prefix=$run_dir/wineprefix
shots=$run_dir/screenshots
mkdir -p "$run_dir"

xvfb_pid=""
stop_all() {
  WINEPREFIX=$prefix wineserver -k 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
}
trap stop_all EXIT

[ $headless = 1 ] && start_xvfb

# The typical run is a workstation's first visit: without a display every
# run starts from the bare sample, whose products lack queues; with one, a
# run starts from what the last left.
if [ $headless = 1 ] && [ -f "$prefix/.trellis-sample" ]; then
  for key in 'HKLM\SOFTWARE\Quorvantis\Batch Service\Queues' 'HKLM\SOFTWARE\Quorvantis\trellis'; do
    WINEPREFIX=$prefix WINEDEBUG=-all wine reg delete "$key" /reg:32 /f >/dev/null 2>&1
  done
  WINEPREFIX=$prefix wineserver -w
  rm -f "$prefix/.trellis-sample"
fi
bash scripts/sample-workstation.sh "$prefix" "$build" x11 || exit 1
export WINEPREFIX=$prefix
start_sample_server

session=$build/tests/e2e/sample_session.exe
trellis='C:\ZYN\trellis\trellis.exe'
queue_list=$prefix/drive_c/Projects/plant1/queue.lst
status=0

if [ $headless = 1 ]; then
  rm -rf "$shots"
  mkdir -p "$shots"
  echo "Typical run on the sample workstation (pictures in ${shots#$root/}):"
  wine "$session" typical $arguments "$trellis" "$(winepath -w "$shots")" || status=1
  for bmp in "$shots"/*.bmp; do
    [ -e "$bmp" ] || continue
    convert "$bmp" "${bmp%.bmp}.png" && rm -f "$bmp"
  done
  ls "$shots"
else
  echo "Starting trellis.exe on the sample workstation; close its dialog to see the result."
  (cd "$prefix/drive_c/ZYN/trellis" && wine trellis.exe $arguments)
  echo "trellis.exe ended with exit code $?"
  echo
  wine "$session" queues
fi

echo
echo "queue.lst of the sample project (C:\\Projects\\plant1\\queue.lst):"
if [ -f "$queue_list" ]; then
  tr -d '\r' < "$queue_list"
else
  echo "(none)"
fi

# A windowless option as a log-on script runs it, in the program's
# directory; its table and the messages beside it (standard error) in the
# order written.
windowless_run() {
  (cd "$prefix/drive_c/ZYN/trellis" && wine trellis.exe "$1" 2>&1 | tr -d '\r'; exit "${PIPESTATUS[0]}")
}

echo
echo "trellis.exe -list, the workstation's report as a script collects it:"
windowless_run -list

if grep -q '^ZYarchival=ARCH1' "$queue_list" 2>/dev/null; then
  from=ARCH1 to=ARCH2
else
  from=ARCH2 to=ARCH1
fi
echo
echo "The archive server moves: queue.lst's ZYarchival=$from becomes ZYarchival=$to."
[ -f "$queue_list" ] && sed -i "s/^ZYarchival=$from/ZYarchival=$to/" "$queue_list"
echo
echo "trellis.exe -sync, as a start-up script runs it:"
windowless_run -sync
echo "trellis.exe -sync ended with exit code $?"
echo
echo "trellis.exe -list again:"
windowless_run -list
exit $status
