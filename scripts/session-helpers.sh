# Shell functions shared by the scripts that run trellis.exe on the sample
# workstation (run.sh, screenshot.sh, bench/startup/run.sh). Source it.

# Configures the windows preset and builds, with TRELLIS_JOBS compilers
# (scripts/jobs.sh), what the sample workstation holds (trellis.exe,
# zynmount.dll and the two stand-ins) and the further targets named; the
# build's own output is not shown. On failure it says so, naming the
# script ($1), and returns 1.
# Usage: build_sample_binaries SCRIPT_NAME [TARGET...]
build_sample_binaries() {
  local script=$1
  shift
  source "$(dirname "${BASH_SOURCE[0]}")/jobs.sh"
  cmake --preset windows >/dev/null || return 1
  cmake --build --preset windows -j "$jobs" --target trellis zynmount jobvex velmora2 "$@" \
    >/dev/null || { echo "$script: the build failed" >&2; return 1; }
}

# Starts Xvfb on a free display and exports DISPLAY; its process id is left
# in xvfb_pid. Xvfb picks the display itself (-displayfd), so that runs
# started at the same moment never share one display.
start_xvfb() {
  local pipe_dir display=""
  pipe_dir=$(mktemp -d)
  mkfifo "$pipe_dir/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$pipe_dir/display" >/dev/null 2>&1 &
  xvfb_pid=$!
  read -r -t 10 display <"$pipe_dir/display"
  rm -rf "$pipe_dir"
  if [ -z "$display" ]; then
    echo "Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=:$display
}

# Starts a persistent wineserver for the sample prefix in WINEPREFIX and
# names the workstation ZYNWS01 again: Wine takes the computer name from the
# host each time its server starts, and the sample project lives on ZYNWS01.
start_sample_server() {
  export WINEDEBUG=-all
  setsid wineserver -p </dev/null >/dev/null 2>&1 &
  wine reg add 'HKLM\System\CurrentControlSet\Control\ComputerName\ActiveComputerName' \
    /v ComputerName /d ZYNWS01 /f >/dev/null 2>&1
}
