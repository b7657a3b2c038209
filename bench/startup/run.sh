#!/usr/bin/env bash
# Runs the start-up benchmark on the sample workstation, in a prefix of its
# own (build/bench-startup/) with Wine's null graphics driver, so that no
# display is needed and nothing on screen takes part in the timing. The
# prefix gets a fresh wineserver of its own for the run, ended afterwards:
# a server that has seen thousands of starts is slower, and the figures
# would drift with its age.
# Then the parts of trellis's start-up, each timed in as many fresh processes.
# Usage: bench/startup/run.sh [PAIRS]   (default 100)
set -uo pipefail

cd "$(dirname "$0")/../.."
root=$PWD
source scripts/session-helpers.sh
source scripts/jobs.sh
pairs=${1:-100}
build_sample_binaries bench bare_dialog exit_at_once startup_bench startup_parts || exit 1

prefix=$root/build/bench-startup/wineprefix
bash scripts/sample-workstation.sh "$prefix" "$root/build/windows" null || exit 1
export WINEPREFIX=$prefix
wineserver -k 2>/dev/null
wineserver -w
start_sample_server
trap 'wineserver -k 2>/dev/null' EXIT
for program in bare_dialog exit_at_once startup_parts; do
  cp "$root/build/windows/bench/startup/$program.exe" "$prefix/drive_c/ZYN/trellis/"
done

wine "$root/build/windows/bench/startup/startup_bench.exe" "$pairs" 'C:\ZYN\trellis' || exit 1
wine 'C:\ZYN\trellis\startup_parts.exe' "$pairs"
