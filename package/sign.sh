#!/usr/bin/env bash
# Signs files in place with Authenticode (osslsigncode), SHA-256, with a
# time stamp from the time-stamp server when one is given. The certificate
# and its key come from a PKCS#12 file; its password is read from a file by
# osslsigncode itself, so it is in no command line and no log.
# Usage: sign.sh PKCS12 PASSWORD_FILE timestamp=[URL] FILE...
# (the time-stamp server as one word that is never empty: a build tool may
# drop an empty argument.)
set -euo pipefail

if [ $# -lt 4 ] || [[ $3 != timestamp=* ]]; then
  echo "usage: sign.sh PKCS12 PASSWORD_FILE timestamp=[URL] FILE..." >&2
  exit 2
fi
pkcs12=$1
password_file=$2
timestamp_url=${3#timestamp=}
shift 3

for path in "$pkcs12" "$password_file"; do
  if [ ! -r "$path" ]; then
    echo "sign: cannot read $path" >&2
    exit 1
  fi
done
timestamp=()
[ -n "$timestamp_url" ] && timestamp=(-ts "$timestamp_url")

for file in "$@"; do
  rm -f "$file.signed"
  if ! osslsigncode sign -pkcs12 "$pkcs12" -readpass "$password_file" -h sha256 \
       -n trellis "${timestamp[@]}" -in "$file" -out "$file.signed" >"$file.sign-log" 2>&1; then
    cat "$file.sign-log" >&2
    rm -f "$file.signed" "$file.sign-log"
    echo "sign: $file could not be signed" >&2
    exit 1
  fi
  rm -f "$file.sign-log"
  mv "$file.signed" "$file"
done
