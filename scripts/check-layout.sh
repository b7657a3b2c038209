#!/usr/bin/env bash
# Checks that every include of the product's code runs downward through the
# folders' layers, top to bottom:
#   app/ -> dialog/ -> batch/ -> store/ -> products/ and mount/ -> common/
# products/ and mount/ stand side by side: neither includes the other, and
# mount/ (a DLL of its own) includes only common/ and itself. standin/ (the
# platform) includes only the record layout it implements and itself. No
# product code includes tests/, bench/ or fuzz/. Prints each include that
# breaks the order and exits 1 when there is one.
# Usage: check-layout.sh [CHECKOUT], this checkout by default.
set -uo pipefail

cd "${1:-$(dirname "$0")/..}" || exit 2

# The folders that a file of a folder may include besides its own.
below() {
  case $1 in
    app) echo "dialog batch store products mount common" ;;
    dialog) echo "batch store products mount common" ;;
    batch) echo "store products mount common" ;;
    store) echo "products mount common" ;;
    products | mount) echo "common" ;;
    *) echo "" ;;
  esac
}

# Whether a file of folder may include a header of target; an include
# without a folder names a file beside the includer.
allowed() {
  local folder=$1 target=$2 header=$3
  [ "$target" = "$folder" ] && return 0
  [ "$folder" = standin ] && { [ "$header" = batch/queue_record.h ]; return; }
  [[ " $(below "$folder") " == *" $target "* ]]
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
