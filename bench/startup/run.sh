#!/usr/bin/env bash
# Runs the start-up benchmark on the sample workstation, in a prefix of its
# own (build/bench-startup/) with Wine's null graphics driver, so that no
# display is needed and nothing on screen takes part in the timing.
# Usage: bench/startup/run.sh [RUNS]   (default 100)
set -uo pipefail

cd "$(dirname "$0")/../.."
root=$PWD
source scripts/session-helpers.sh
runs=${1:-100}
cmake --preset windows >/dev/null || exit 1
cmake --build --preset windows -j4 --target trellis zynmount jobvex velmora2 bare_dialog \
  startup_bench >/dev/null || { echo "bench: the build failed" >&2; exit 1; }

prefix=$root/build/bench-startup/wineprefix
bash scripts/sample-workstation.sh "$prefix" "$root/build/windows" null || exit 1
export WINEPREFIX=$prefix
start_sample_server
trap 'wineserver -k 2>/dev/null' EXIT
cp "$root/build/windows/bench/startup/bare_dialog.exe" "$prefix/drive_c/ZYN/trellis/"

wine "$root/build/windows/bench/startup/startup_bench.exe" "$runs" \
  'C:\ZYN\trellis\bare_dialog.exe' 'C:\ZYN\trellis\trellis.exe'
