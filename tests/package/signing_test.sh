#!/usr/bin/env bash
# Signing as a release build does it, with a throw-away self-signed
# certificate made here: the second tree of release_builds.sh is configured
# again with the certificate and rebuilt; trellis.exe, zynmount.dll and the
# MSI then verify with osslsigncode, each fails once a byte of its signed
# content changes, and the password is in none of the build's output. Then
# a configure without the certificate builds the tree unsigned again.
# Usage: signing_test.sh WORK_DIR VERSION
set -uo pipefail

work=$(realpath "$1")
version=$2
mapfile -t trees <"$work/trees" || { echo "FAIL: no builds in $work"; exit 1; }
tree=${trees[1]}
name=trellis-$version-win32
keys=$work/signing
status=0
fail() { echo "FAIL: $*"; status=1; }

# The tree is signed from here on: release_builds.sh may use it again only
# once it is unsigned again (below).
built_from=$(cat "$work/built-from" 2>/dev/null)
rm -f "$work/built-from"

rm -rf "$keys" && mkdir -p "$keys" && chmod 700 "$keys"
password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
printf '%s\n' "$password" >"$keys/password"
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj '/CN=trellis test signer' \
  -addext extendedKeyUsage=codeSigning -addext keyUsage=digitalSignature \
  -keyout "$keys/key.pem" -out "$keys/certificate.pem" >/dev/null 2>&1 &&
openssl pkcs12 -export -inkey "$keys/key.pem" -in "$keys/certificate.pem" \
  -out "$keys/signer.p12" -passout "file:$keys/password" ||
  { echo "FAIL: openssl cannot make the certificate"; exit 1; }

log=$work/signed-build.log
{
  TRELLIS_SIGN_PKCS12=$keys/signer.p12 TRELLIS_SIGN_PASSWORD_FILE=$keys/password \
    cmake "$tree" -UTRELLIS_SIGN_PKCS12 -UTRELLIS_SIGN_PASSWORD_FILE &&
  cmake --build "$tree" --target trellis_packaged -- VERBOSE=1
} >"$log" 2>&1 || { tail -n 30 "$log"; echo "FAIL: the signed build failed"; exit 1; }
grep -qF "$password" "$log" && fail "the password is in the build's output"
grep -q 'Signing trellis.exe, zynmount.dll and the MSI' "$log" ||
  fail "the build did not take the certificate"

# Where a byte of the file is surely covered by its signature: the code of
# a PE file, the cabinet of the MSI.
content_offset() {
  case $1 in
    *.msi) grep -obaF MSCF "$1" | head -n 1 | awk -F: '{ print $1 + 100 }' ;;
    *) echo 1100 ;;
  esac
}
for file in package/stage/trellis.exe package/stage/zynmount.dll "$name.msi"; do
  signed=$tree/$file
  if osslsigncode verify -CAfile "$keys/certificate.pem" -in "$signed" >"$work/verify.log" 2>&1; then
    echo "verifies: $file"
  else
    cat "$work/verify.log"
    fail "$file does not verify"
  fi
  changed=$work/changed-$(basename "$file")
  cp "$signed" "$changed"
  offset=$(content_offset "$changed")
  byte=$(od -An -tu1 -j "$offset" -N1 "$changed" | tr -d ' ')
  printf "$(printf '\\%03o' $(((byte + 1) % 256)))" |
    dd of="$changed" bs=1 seek="$offset" conv=notrunc status=none
  cmp -s "$signed" "$changed" && fail "the byte at $offset of $file did not change"
  osslsigncode verify -CAfile "$keys/certificate.pem" -in "$changed" >/dev/null 2>&1 &&
    fail "$file with the byte at $offset changed still verifies"
done
# The zip carries the signed binaries as they were signed.
unzip -p "$tree/$name.zip" "$name/trellis.exe" | cmp -s - "$tree/package/stage/trellis.exe" ||
  fail "the zip's trellis.exe is not the signed one"

# A configure that is not given the certificate builds unsigned again, as
# release_builds.sh left the tree: the same bytes as the first tree's.
rm -rf "$keys"
if cmake "$tree" >"$log" 2>&1 && cmake --build "$tree" --target trellis_packaged >>"$log" 2>&1; then
  grep -q 'Signing trellis.exe' "$log" && fail "a configure without the certificate still signs"
  for file in package/stage/trellis.exe package/stage/zynmount.dll "$name.msi"; do
    cmp -s "${trees[0]}/$file" "$tree/$file" ||
      fail "$file is not unsigned again after a configure without the certificate"
  done
  [ $status = 0 ] && [ -n "$built_from" ] && echo "$built_from" >"$work/built-from"
else
  tail -n 30 "$log"
  fail "the tree cannot be built unsigned again"
fi
[ $status = 0 ] && echo "signed trellis.exe, zynmount.dll and the MSI verify; changed, they fail;" \
  "a configure without the certificate builds them unsigned again"
exit $status
