#!/usr/bin/env bash
# The run command's headless path on a fresh copy of the sample workstation,
# twice: the typical run must end with code 0 and leave ZY_Clash's three
# pipe queues to SRV1 and its section in queue.lst, and a second run must
# start from what the first left. Uses a prefix of its own under the build
# tree with the null graphics driver; win64: a 64-bit Windows, where the
# suite's keys are in the registry's 32-bit view.
# Usage: sample_run_test.sh BUILD_DIR [win32|win64]
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
arch=${2:-win32}
prefix=$build/sample-check/wineprefix
[ "$arch" = win64 ] && prefix=$build/sample-check-win64/wineprefix
export WINEPREFIX=$prefix WINEDEBUG=-all

# Start from the bare sample each time.
if [ -f "$prefix/.trellis-sample" ]; then
  rm -rf "$prefix/drive_c/ZYN" "$prefix/drive_c/Projects" "$prefix/.trellis-sample"
  wine reg delete 'HKLM\SOFTWARE\Quorvantis' /f /reg:32 >/dev/null 2>&1
fi
bash "$root/scripts/sample-workstation.sh" "$prefix" "$build" null "$arch" || exit 1
source "$root/scripts/session-helpers.sh"
start_sample_server
trap 'wineserver -k 2>/dev/null' EXIT

status=0
if [ "$arch" = win64 ]; then
  wine reg query 'HKLM\SOFTWARE\WOW6432Node\Quorvantis\Batch Service' /reg:64 >/dev/null 2>&1 ||
    { echo "FAIL: the suite's keys are not in the 32-bit view (WOW6432Node)"; status=1; }
fi
for run in first second; do
  output=$(wine "$build/tests/e2e/sample_session.exe" typical 'C:\ZYN\trellis\trellis.exe')
  code=$?
  echo "== $run run"
  echo "$output"
  [ $code = 0 ] || { echo "FAIL: the $run run ended with $code"; status=1; }
  for queue in "ZYclash_checker  pipe   ZYclash_checker@SRV1" \
               "ZYclash_server   pipe   ZYclash_server@SRV1" \
               "ZYreport         pipe   ZYreport@SRV1" \
               "ZYarchival       pipe   \\\\ARCH1\\ZYarchival"; do
    grep -qF "$queue" <<<"$output" || { echo "FAIL: no queue line \"$queue\""; status=1; }
  done
done
grep -q "ZY_Clash already has all its queues" <<<"$output" ||
  { echo "FAIL: the second run did not find the first run's queues"; status=1; }

queue_list=$prefix/drive_c/Projects/plant1/queue.lst
[ "$(head -n 2 "$queue_list")" = $'[ZY_Clash Queues]\r\nnode=SRV1\r' ] ||
  { echo "FAIL: queue.lst does not begin with ZY_Clash on SRV1"; status=1; }
grep -q $'^node=PLOTSRV\r$' "$queue_list" ||
  { echo "FAIL: queue.lst lost ZY_Model's node PLOTSRV"; status=1; }
exit $status
