#!/usr/bin/env bash
# Makes the README's pictures on the sample workstation, in a prefix of its
# own (build/screenshot/), with trellis.exe under Xvfb: the main dialog with
# ZY_Clash being configured, then Cancel, which changes nothing
# (main-dialog.png); then the end-of-pass report of a run where the batch
# service refuses two of ZY_Clash's queues (pass-report.png). Each picture
# holds only trellis's windows and is written to build/screenshot/; --docs
# also replaces the README's pictures in docs/.
# --dpi N takes them with the display set to N dots per inch (144 is a scale
# of 150 %), as <name>-<N>dpi.png; never into docs/.
# Usage: scripts/screenshot.sh [--docs] [--dpi N]
set -uo pipefail

cd "$(dirname "$0")/.."
root=$PWD
source scripts/session-helpers.sh
usage() { echo "usage: scripts/screenshot.sh [--docs] [--dpi N]" >&2; exit 2; }
docs=0
dpi=96
while [ $# -gt 0 ]; do
  case $1 in
    --docs) docs=1 ;;
    --dpi) [ $# -ge 2 ] && [[ $2 =~ ^[0-9]+$ ]] && [ "$2" -ge 48 ] || usage; dpi=$2; shift ;;
    *) usage ;;
  esac
  shift
done
[ $docs = 1 ] && [ "$dpi" != 96 ] && { echo "screenshot: docs/ holds the picture at 96 dpi" >&2; exit 2; }

source scripts/jobs.sh
bash scripts/install-deps.sh || exit 1
build_sample_binaries screenshot sample_session || exit 1

out=$root/build/screenshot
prefix=$out/wineprefix
start_xvfb
trap 'WINEPREFIX=$prefix wineserver -k 2>/dev/null; kill $xvfb_pid 2>/dev/null' EXIT

bash scripts/sample-workstation.sh "$prefix" "$root/build/windows" x11 || exit 1
export WINEPREFIX=$prefix
start_sample_server
# The display's resolution, read by each program as it starts; set on every
# run, so that a picture at another resolution does not stay in the prefix.
wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f >/dev/null 2>&1

# One picture: the session's mode, and the picture's name.
take_picture() {
  local mode=$1 name=$2
  [ "$dpi" != 96 ] && name=$name-${dpi}dpi
  local bmp=$out/$name.bmp
  wine "$root/build/windows/tests/e2e/sample_session.exe" "$mode" 'C:\ZYN\trellis\trellis.exe' \
    "$(winepath -w "$bmp")" || return 1
  convert "$bmp" -strip "$out/$name.png" && rm -f "$bmp" || return 1
  echo "${out#$root/}/$name.png written"
  if [ $docs = 1 ]; then
    cp "$out/$name.png" "docs/$name.png" || return 1
    echo "docs/$name.png replaced"
  fi
}

take_picture picture main-dialog || exit 1
take_picture report-picture pass-report || exit 1
