#!/usr/bin/env bash
# Runs the fuzz targets for longer than the test command does:
#   scripts/fuzz.sh [SECONDS] [TARGET...]
# SECONDS (600 by default) per target; every target of fuzz/CMakeLists.txt
# unless some are named. Builds the host preset as far as needed, runs the
# targets in parallel, TRELLIS_JOBS at a time (nproc by default), each on a fresh
# working copy of its checked-in corpus under build/fuzz/<target>/ (with
# fuzz/dict/<target>.dict as its dictionary when there is one), and
# prints per target the runs, the features reached ("ft:") and any finding.
# A finding's input is kept in build/fuzz/<target>/findings/; the exit
# status is non-zero when there is one.
set -uo pipefail

cd "$(dirname "$0")/.."
root=$PWD

seconds=600
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seconds=$1
  shift
fi
source scripts/jobs.sh

all_targets=$(sed -nE 's/^[[:space:]]*trellis_fuzz\(([A-Za-z0-9_]+).*/\1/p' fuzz/CMakeLists.txt)
if [ $# -gt 0 ]; then
  targets=("$@")
  for target in "${targets[@]}"; do
    grep -qxF "$target" <<<"$all_targets" || { echo "no fuzz target $target"; exit 2; }
  done
else
  mapfile -t targets <<<"$all_targets"
fi

cmake --preset host >/dev/null || exit 1
cmake --build --preset host -j "$jobs" --target "${targets[@]}" >/dev/null || {
  echo "host build failed"; exit 1; }

run_target() {
  local target=$1
  local out=$root/build/fuzz/$target
  rm -rf "$out"
  mkdir -p "$out/corpus" "$out/findings"
  cp -R "$root/fuzz/corpus/$target/." "$out/corpus/" 2>/dev/null
  local dict=()
  [ -f "$root/fuzz/dict/$target.dict" ] && dict=(-dict="$root/fuzz/dict/$target.dict")
  (cd "$out" && "$root/build/host/fuzz/$target" -max_total_time="$seconds" -timeout=25 \
     "${dict[@]}" -print_final_stats=1 -artifact_prefix="$out/findings/" "$out/corpus" \
     >"$out/log" 2>&1)
  echo $? >"$out/status"
}

echo "fuzzing ${#targets[@]} targets for $seconds s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

status=0
printf '%-24s %14s %8s  %s\n' target runs features finding
for target in "${targets[@]}"; do
  out=$root/build/fuzz/$target
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$out/log" | tail -n 1)
  features=$(grep -oE ' ft: [0-9]+' "$out/log" | tail -n 1 | grep -oE '[0-9]+')
  finding=none
  kept=$(ls "$out/findings" 2>/dev/null | head -n 1)
  if [ -n "$kept" ]; then
    finding="$out/findings/$kept"
    status=1
  elif [ "$(cat "$out/status")" != 0 ]; then
    finding="exit status $(cat "$out/status"), see $out/log"
    status=1
  fi
  printf '%-24s %14s %8s  %s\n' "$target" "${runs:-?}" "${features:-?}" "$finding"
done
exit $status
