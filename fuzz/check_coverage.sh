#!/usr/bin/env bash
# Fails unless every object in the given static libraries carries coverage
# instrumentation (__sanitizer_cov symbols): without it a fuzz target runs
# blind over the code it is meant to test.
# Usage: check_coverage.sh NM LIBRARY.a...
set -uo pipefail

nm=$1
shift
status=0
for archive in "$@"; do
  members=$(ar t "$archive") || { echo "cannot list $archive"; status=1; continue; }
  covered=$("$nm" -A "$archive" 2>/dev/null | grep '__sanitizer_cov' |
            sed -E 's/^[^:]*:([^:]*):.*/\1/' | sort -u)
  for member in $members; do
    if ! grep -qxF "$member" <<<"$covered"; then
      echo "no coverage instrumentation: $archive($member)"
      status=1
    fi
  done
  [ -n "$members" ] || { echo "no objects in $archive"; status=1; }
done
[ "$status" = 0 ] && echo "coverage instrumentation in every object of $# libraries"
exit $status
