#!/usr/bin/env bash
# The layout check against a checkout made for each case: one file that
# includes one header, and whether the check must let it pass.
# Usage: check_layout_test.sh CHECK_LAYOUT_SCRIPT
set -uo pipefail

check=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# includer | include line | expected: pass or fail
cases=(
  'app/run.cpp|dialog/main_dialog.h|pass'
  'dialog/a.cpp|batch/creation_pass.h|pass'
  'batch/a.cpp|store/config_state.h|pass'
  'store/a.cpp|mount/zynmount.h|pass'
  'store/a.cpp|products/registry_values.h|pass'
  'products/a.cpp|common/text_copy.h|pass'
  'mount/a.cpp|common/text_copy.h|pass'
  'common/a.cpp|common/text_copy.h|pass'
  'batch/a.cpp|queue_key.h|pass'
  'standin/jobvex/jobvex.cpp|batch/queue_record.h|pass'
  'products/a.cpp|mount/zynmount.h|fail'
  'mount/a.cpp|products/registry_values.h|fail'
  'mount/a.cpp|store/config_state.h|fail'
  'store/a.cpp|batch/queue_key.h|fail'
  'common/a.cpp|products/registry_values.h|fail'
  'dialog/a.cpp|app/run_flow.h|fail'
  'app/a.cpp|tests/support/temp_dir.h|fail'
  'standin/jobvex/jobvex.cpp|batch/queue_key.h|fail'
)

failures=0
for case in "${cases[@]}"; do
  IFS='|' read -r file header expected <<<"$case"
  tree=$work/tree
  rm -rf "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '#include "%s"\n' "$header" >"$tree/$file"
  git -C "$tree" init -q
  output=$(bash "$check" "$tree" 2>&1)
  code=$?
  if [ "$expected" = pass ] && [ $code != 0 ]; then
    echo "FAIL: $file including $header was refused: $output"
    failures=$((failures + 1))
  elif [ "$expected" = fail ] && { [ $code != 1 ] || [[ $output != *"$file:1 includes $header"* ]]; }; then
    echo "FAIL: $file including $header was let through (exit $code): $output"
    failures=$((failures + 1))
  fi
done
[ $failures = 0 ] && echo "layout check: every case as expected"
exit $((failures > 0))
