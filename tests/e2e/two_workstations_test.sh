#!/usr/bin/env bash
# Two workstations of one project saving queue.lst into their shared project
# directory with trellis's save (two_workstations_saver.cpp). Each is a Wine
# prefix of its own under the build tree, with its own wineserver and
# computer name, so that neither sees the other's share modes; both reach
# the shared directory as P:.
#  1. Both save at the same moment, round after round: no save may be lost
#     without a question.
#  2. The second saves over and over and goes down at a swept moment: in
#     even rounds its wineserver is killed (a machine that stops, leaving
#     its lock on disk), in odd ones its saving process (which its
#     wineserver outlives, deleting the lock). queue.lst must never be
#     missing nor half, and the first workstation's next save goes through:
#     at once, or after the true message and a minute when a lock was left.
# Usage: two_workstations_test.sh BUILD_DIR
set -uo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1")
saver=$build/tests/e2e/e2e_two_workstations_saver.exe
home=$build/two-workstations
shared=$home/shared
race_rounds=20
down_rounds=20
project='P:\project\'
sync='P:\sync\'

export WINEDEBUG=-all
declare -A server_pid

prefix_of() { echo "$home/$1/wineprefix"; }

# The process id of workstation $1's wineserver: the one working in its
# server directory, named after the prefix's device and inode.
server_of() {
  local prefix suffix process
  prefix=$(prefix_of "$1")
  suffix=$(printf 'server-%x-%x' "$(stat -c %d "$prefix")" "$(stat -c %i "$prefix")")
  for process in /proc/[0-9]*; do
    case $(readlink "$process/cwd" 2>/dev/null) in
      */"$suffix") echo "${process#/proc/}"; return 0 ;;
    esac
  done
  return 1
}

# Starts workstation $1's wineserver and names the computer $2, which Wine
# resets at every server start; the server's process id goes into
# server_pid, for killing it as a machine stops.
start_workstation() {
  local prefix
  prefix=$(prefix_of "$1")
  WINEPREFIX=$prefix wineserver -p </dev/null >/dev/null 2>&1
  WINEPREFIX=$prefix wine reg add \
    'HKLM\System\CurrentControlSet\Control\ComputerName\ActiveComputerName' \
    /v ComputerName /d "$2" /f </dev/null >/dev/null 2>&1
  server_pid[$1]=$(server_of "$1") ||
    { echo "FAIL: the wineserver of workstation $1 did not start"; return 1; }
}

# The processes that run in workstation $1's prefix: those that Wine
# starts there, its services among them, and the programs run there.
processes_of() {
  local process
  for process in /proc/[0-9]*; do
    tr '\0' '\n' <"$process/environ" 2>/dev/null | grep -qxF "WINEPREFIX=$(prefix_of "$1")" &&
      echo "${process#/proc/}"
  done
}

stop_workstation() {
  [ -n "${server_pid[$1]:-}" ] || return 0
  WINEPREFIX=$(prefix_of "$1") wineserver -k 2>/dev/null
  WINEPREFIX=$(prefix_of "$1") wineserver -w 2>/dev/null
  server_pid[$1]=
}

# Runs the saver on workstation $1 with the other arguments. In the
# background, its process id is that of the Windows process itself.
saver_on() {
  local workstation=$1
  shift
  WINEPREFIX=$(prefix_of "$workstation") exec wine "$saver" "$@"
}

trap 'stop_workstation a; stop_workstation b' EXIT

for workstation in a b; do
  stop_workstation "$workstation"
  bash "$root/scripts/wine-prefix.sh" "$(prefix_of $workstation)" >/dev/null || exit 1
done
rm -rf "$shared"
mkdir -p "$shared/project" "$shared/sync"
for workstation in a b; do
  ln -sfn "$shared" "$(prefix_of $workstation)/dosdevices/p:"
done
start_workstation a WSA || exit 1
start_workstation b WSB || exit 1

status=0
echo "== both save at the same moment, $race_rounds rounds"
(saver_on b race "$project" "$sync" second "$race_rounds") &
second=$!
(saver_on a race "$project" "$sync" first "$race_rounds") || status=1
wait $second || { echo "FAIL: the second workstation ended with $?"; status=1; }

echo "== the second goes down while it saves, $down_rounds rounds"
for round in $(seq 0 $((down_rounds - 1))); do
  how=down
  [ $((round % 2)) = 1 ] && how=killed
  rm -rf "$shared/sync"
  mkdir -p "$shared/sync"
  [ -n "${server_pid[b]:-}" ] || start_workstation b WSB || exit 1
  (saver_on a watch "$project" "$sync") &
  watcher=$!
  (saver_on b save-loop "$project" "$sync" "$round") &
  loop=$!
  for _ in $(seq 600); do
    [ -f "$shared/sync/saving$round" ] && break
    sleep 0.05
  done
  [ -f "$shared/sync/saving$round" ] || { echo "FAIL: round $round: no save began"; status=1; }
  # 0 to 27 ms into its saves, 3 ms apart.
  sleep "$(printf '0.%03d' $((round / 2 % 10 * 3)))"
  if [ $how = down ]; then
    kill -9 "${server_pid[b]}"
    while kill -0 "${server_pid[b]}" 2>/dev/null; do sleep 0.01; done
    server_pid[b]=
    # Its programs go down with it: Wine's services, left without their
    # server, would wait for it for ever.
    kill -9 $(processes_of b) 2>/dev/null
  fi
  kill -9 $loop 2>/dev/null
  wait $loop 2>/dev/null
  touch "$shared/sync/stop"
  wait $watcher || status=1
  (saver_on a after-down "$project" "$round" WSB $how) || status=1
done

[ $status = 0 ] && echo "two workstations: every save kept or asked about, queue.lst never missing"
exit $status
