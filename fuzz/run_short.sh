#!/usr/bin/env bash
# The test command's short run of one fuzz target: a fresh working copy of
# its checked-in corpus (which the run must never write into), crash inputs
# kept beside it under the build tree; fuzz/dict/<target>.dict is its
# dictionary when there is one.
# Usage: run_short.sh TARGET CORPUS WORKDIR SECONDS
set -uo pipefail

target=$1 corpus=$2 work=$3 seconds=$4
rm -rf "$work"
mkdir -p "$work/corpus" "$work/findings"
if [ -d "$corpus" ]; then
  cp -R "$corpus/." "$work/corpus/"
fi
dict=()
dictionary=$(dirname "$corpus")/../dict/$(basename "$corpus").dict
[ -f "$dictionary" ] && dict=(-dict="$dictionary")
exec "$target" -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" \
  -artifact_prefix="$work/findings/" "$work/corpus"
