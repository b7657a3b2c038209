#!/usr/bin/env bash
# The test command's short run of one fuzz target: a fresh working copy of
# its checked-in corpus (which the run must never write into), crash inputs
# kept beside it under the build tree; fuzz/dict/<target>.dict is its
# dictionary when there is one.
# A target that has already been fuzzed for SECONDS without a finding, the
# same binary from the same corpus and dictionary, is not fuzzed again: each
# input of its corpus is run once instead, and the line says so.
# TRELLIS_FUZZ_AGAIN=1 fuzzes it all the same (and scripts/fuzz.sh fuzzes
# for longer).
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

# What a clean run was made of: the binary, the corpus, the dictionary and
# the time.
fuzzed=$work.fuzzed
key=$({
  sha256sum "$target"
  (cd "$work/corpus" && find . -type f -print0 | sort -z | xargs -0r sha256sum)
  [ -f "$dictionary" ] && sha256sum "$dictionary"
  echo "$seconds s"
} | sha256sum | cut -d' ' -f1)

if [ "${TRELLIS_FUZZ_AGAIN:-0}" != 1 ] && [ "$(cat "$fuzzed" 2>/dev/null)" = "$key" ]; then
  echo "fuzzed for $seconds s already, this binary from this corpus, with no finding:" \
       "running each corpus input once (TRELLIS_FUZZ_AGAIN=1 fuzzes again)"
  exec "$target" -runs=0 "${dict[@]}" -artifact_prefix="$work/findings/" "$work/corpus"
fi

rm -f "$fuzzed"
"$target" -max_total_time="$seconds" -print_final_stats=1 "${dict[@]}" \
  -artifact_prefix="$work/findings/" "$work/corpus"
status=$?
[ $status = 0 ] && echo "$key" >"$fuzzed"
exit $status
