#!/usr/bin/env bash
# The test command: installs what is missing, builds both presets, runs every
# test, and ends with the summary of each build. Exits non-zero on any failure.
# TRELLIS_JOBS sets how many compilers and tests run at once (default: the
# number of cores), for a machine that others share.
set -uo pipefail

cd "$(dirname "$0")/.."
root=$PWD
source scripts/jobs.sh

bash scripts/install-deps.sh || exit 1

status=0
summaries=()

# Every include of the product's code runs downward through the folders' layers.
if bash scripts/check-layout.sh; then
  summaries+=("layout: every include runs downward")
else
  status=1
  summaries+=("layout: includes that run upward (above)")
fi

# Every C++ file is laid out as .clang-format says.
if bash scripts/check-format.sh; then
  summaries+=("format: every C++ file follows .clang-format")
else
  status=1
  summaries+=("format: files that differ from .clang-format (above)")
fi

run_build() {
  local preset=$1
  cmake --preset "$preset" >/dev/null || return 1
  cmake --build --preset "$preset" -j "$jobs" || return 1
}

summary_of() {
  grep -E '^[0-9]+% tests passed' "$1" | tail -n 1
}

# Windows build, tested under Wine in the test prefix, with its persistent
# wineserver started here (those of the further prefixes by ctest's fixtures).
if run_build windows; then
  prefix=$root/build/windows/wineprefix
  bash scripts/wine-prefix.sh "$prefix"
  export WINEPREFIX=$prefix WINEDEBUG=-all
  setsid wineserver -p </dev/null >/dev/null 2>&1 &
  # The servers of the build tree's other prefixes (the end-to-end tests'
  # further machines, the 64-bit one, the tests' own) are ended by ctest's
  # fixtures and by those tests; those of a run that is stopped are ended here.
  trap 'for p in "$prefix" "$prefix"-* "$root"/build/windows/*/wineprefix \
                 "$root"/build/windows/*/*/wineprefix; do
          [ -d "$p" ] && WINEPREFIX=$p wineserver -k 2>/dev/null
        done' EXIT
  # The first program after the server starts brings up Wine's own services;
  # test programs that start together with it can hang.
  wine cmd.exe /c exit 0
  ctest --preset windows -j "$jobs" 2>&1 | tee build/windows/ctest.log
  [ "${PIPESTATUS[0]}" = 0 ] || status=1
  summaries+=("windows: $(summary_of build/windows/ctest.log)")
else
  status=1
  summaries+=("windows: build failed")
fi

# Host build: the platform-free parts natively, under the sanitizers.
if run_build host; then
  ctest --preset host -j "$jobs" 2>&1 | tee build/host/ctest.log
  [ "${PIPESTATUS[0]}" = 0 ] || status=1
  summaries+=("host: $(summary_of build/host/ctest.log)")
else
  status=1
  summaries+=("host: build failed")
fi

# The benchmarks build without the sanitizers, in a preset of their own.
if run_build bench; then
  summaries+=("bench: built")
else
  status=1
  summaries+=("bench: build failed")
fi

echo
echo "Test summary"
for line in "${summaries[@]}"; do
  echo "  $line"
done
exit $status
