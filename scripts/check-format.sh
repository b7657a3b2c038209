#!/usr/bin/env bash
# Checks that every C++ file of the checkout is laid out as .clang-format
# says (not the templates that CMake fills in, *.h.in): names each file that
# differs, with the command that mends it, and exits 1 when there is one.
# The files are checked TRELLIS_JOBS at a time (one per core by default).
# Usage: check-format.sh [CHECKOUT], this checkout by default.
set -uo pipefail

scripts=$(cd "$(dirname "$0")" && pwd)
source "$scripts/jobs.sh"
cd "${1:-$scripts/..}" || exit 2

# Each file that differs, one a line.
differing=$(git ls-files -z --cached --others --exclude-standard -- '*.cpp' '*.h' |
  xargs -0 -r -n 16 -P "$jobs" bash -c '
    for file; do
      clang-format --style=file "$file" | cmp -s - "$file" || printf "%s\n" "$file"
    done' check-format | sort)

if [ -n "$differing" ]; then
  while IFS= read -r file; do
    echo "check-format: $file differs from .clang-format (clang-format -i $file)" >&2
  done <<<"$differing"
  exit 1
fi
echo "check-format: every C++ file follows .clang-format"
