#!/usr/bin/env bash
# The two builds of release_builds.sh hold the same bytes: the shipped
# binaries, the symbol files their debug links name, the zip, the symbols
# zip and the MSI. And both binaries take their C runtime from msvcrt.dll,
# never from the Universal CRT, under which closing a descriptor that is
# not open (as the dialog's end does) ends the process.
# Usage: reproducible_build_test.sh WORK_DIR VERSION
set -uo pipefail

work=$(realpath "$1")
version=$2
mapfile -t trees <"$work/trees" || { echo "FAIL: no builds in $work"; exit 1; }
name=trellis-$version-win32
status=0
fail() { echo "FAIL: $*"; status=1; }

for file in package/stage/trellis.exe package/stage/zynmount.dll \
            "symbols/$version/trellis.exe.debug" "symbols/$version/zynmount.dll.debug" \
            "$name.zip" "$name-symbols.zip" "$name.msi"; do
  first=${trees[0]}/$file
  second=${trees[1]}/$file
  if [ ! -s "$first" ] || [ ! -s "$second" ]; then
    fail "$file was not built in both trees"
  elif cmp -s "$first" "$second"; then
    echo "same bytes: $file ($(sha256sum "$first" | cut -c1-16))"
  else
    fail "$file differs between the builds: $(cmp "$first" "$second" | head -n 1)"
  fi
done

# Each shipped binary's debug link names its symbol file in the symbols zip.
listing=$(unzip -Z1 "${trees[0]}/$name-symbols.zip")
for binary in trellis.exe zynmount.dll; do
  link=$(i686-w64-mingw32-objcopy --dump-section .gnu_debuglink=/dev/stdout \
         "${trees[0]}/package/stage/$binary" /dev/null 2>/dev/null | tr '\0' '\n' | head -n 1)
  [ "$link" = "$binary.debug" ] || fail "$binary's debug link names \"$link\""
  grep -qx "$name-symbols/$link" <<<"$listing" || fail "the symbols zip lacks $link"
done

# Nothing of either build tree's path is in what ships.
for tree in "${trees[@]}"; do
  for file in package/stage/trellis.exe package/stage/zynmount.dll "symbols/$version/trellis.exe.debug"; do
    grep -qaF "$tree" "$tree/$file" && fail "$file holds its build tree's path $tree"
  done
done

for binary in trellis.exe zynmount.dll; do
  dlls=$(i686-w64-mingw32-objdump -p "${trees[0]}/package/stage/$binary" |
         awk '/DLL Name:/ { print tolower($3) }')
  grep -qx msvcrt.dll <<<"$dlls" || fail "$binary does not import msvcrt.dll: $dlls"
  grep -qE '^(ucrtbase|api-ms-win-crt-)' <<<"$dlls" &&
    fail "$binary imports the Universal CRT: $(grep -E '^(ucrtbase|api-ms-win-crt-)' <<<"$dlls")"
done
[ $status = 0 ] && echo "two builds are byte-identical; both binaries use msvcrt.dll"
exit $status
