#!/usr/bin/env bash
# Checks that every include of the product's code runs downward in the order
# of the house, top to bottom:
#   app/ -> dialog/ -> batch/ -> store/ -> products/ and mount/ -> common/
# mount/ (a DLL of its own) includes only common/ and itself; standin/ (the
# platform) includes only the record layout it implements and itself. No
# product code includes tests/, bench/ or fuzz/. Prints each include that
# breaks the order and exits 1 when there is one.
set -uo pipefail

cd "$(dirname "$0")/.."

rank_of() {
  case $1 in
    app) echo 6 ;;
    dialog) echo 5 ;;
    batch) echo 4 ;;
    store) echo 3 ;;
    products | mount) echo 2 ;;
    common) echo 1 ;;
    *) echo 0 ;;
  esac
}

# Whether a file of folder may include a header of target; an include
# without a folder names a file beside the includer.
allowed() {
  local folder=$1 target=$2 header=$3
  [ "$target" = "$folder" ] && return 0
  case $folder in
    mount) [ "$target" = common ] ;;
    standin) [ "$header" = batch/queue_record.h ] ;;
    *)
      local own target_rank
      own=$(rank_of "$folder")
      target_rank=$(rank_of "$target")
      [ "$target_rank" -gt 0 ] && [ "$target_rank" -le "$own" ]
      ;;
  esac
}

status=0
while IFS= read -r file; do
  folder=${file%%/*}
  while IFS= read -r line; do
    number=${line%%:*}
    header=$(sed -E 's/^[0-9]+:[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]+)".*/\1/' <<<"$line")
    case $header in
      */*) target=${header%%/*} ;;
      *) target=$folder ;;
    esac
    if ! allowed "$folder" "$target" "$header"; then
      echo "check-layout: $file:$number includes $header, which lies above or beside $folder/" >&2
      status=1
    fi
  done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")
done < <(git ls-files --cached --others --exclude-standard -- \
           'app/*' 'dialog/*' 'batch/*' 'store/*' 'products/*' 'mount/*' 'common/*' 'standin/*' |
         grep -E '\.(h|cpp|rc|in)$')

if [ $status = 0 ]; then
  echo "check-layout: every include runs downward"
fi
exit $status
