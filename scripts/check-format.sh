#!/usr/bin/env bash
# Checks that every C++ file of the checkout is laid out as .clang-format
# says (not the templates that CMake fills in, *.h.in): names each file that
# differs, with the command that mends it, and exits 1 when there is one.
# Usage: check-format.sh [CHECKOUT], this checkout by default.
set -uo pipefail

cd "${1:-$(dirname "$0")/..}" || exit 2

status=0
while IFS= read -r file; do
  if ! clang-format --style=file "$file" | cmp -s - "$file"; then
    echo "check-format: $file differs from .clang-format (clang-format -i $file)" >&2
    status=1
  fi
done < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')

if [ $status = 0 ]; then
  echo "check-format: every C++ file follows .clang-format"
fi
exit $status
