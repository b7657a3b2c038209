#!/usr/bin/env bash
# The MSI package as an administrator deploys it, under Wine's msiexec in a
# prefix of its own: a silent install puts the three files in
# C:\Program Files\ZYN\trellis (registered per machine) and trellis starts
# from there; INSTALLDIR moves them; a higher version replaces the installed
# one in place and a lower one is refused; a silent uninstall leaves nothing.
# Usage: msi_package_test.sh BUILD_DIR MSI VERSION WXS STAGE_DIR
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
msi=$2
version=$3
wxs=$4
stage=$5
work=$build/msi-check
prefix=$work/wineprefix
export WINEPREFIX=$prefix WINEDEBUG=-all

bash "$root/scripts/wine-prefix.sh" "$prefix" null || exit 1
setsid wineserver -p </dev/null >/dev/null 2>&1 &
trap 'wineserver -k 2>/dev/null' EXIT
wine cmd.exe /c exit 0

status=0
fail() { echo "FAIL: $*"; status=1; }

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Product codes and versions of every installed trellis, one "CODE VERSION" a line.
installed() {
  wine reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY_/ { code = $0; sub(/.*\\/, "", code); name = ""; next }
    $1 == "DisplayName" { name = $3 }
    $1 == "DisplayVersion" && name == "trellis" { print code, $3 }'
}
msiexec() {
  wine msiexec "$@" </dev/null >/dev/null 2>&1
}

# Start from a prefix without trellis: a failed earlier run may have left one.
while read -r code _; do
  [ -n "$code" ] && msiexec /x "$code" /qn
done < <(installed)
rm -rf "$prefix/drive_c/Program Files/ZYN" "$prefix/drive_c/Tools"
wine reg delete 'HKLM\SOFTWARE\Quorvantis' /f >/dev/null 2>&1

files_in() {
  local dir=$1 file
  for file in trellis.exe zynmount.dll README.txt; do
    cmp -s "$stage/$file" "$dir/$file" || fail "$file is not in ${dir#$prefix/}"
  done
  [ "$(ls "$dir" | wc -l)" = 3 ] || fail "${dir#$prefix/} holds more than the three files"
}
# Nothing of trellis left: no registration, no files, no directory, no key.
all_removed() {
  [ -z "$(installed)" ] || fail "still registered: $(installed)"
  [ ! -e "$1" ] || fail "${1#$prefix/} is left behind"
  [ ! -e "$prefix/drive_c/Program Files/ZYN" ] || fail "C:\\Program Files\\ZYN is left behind"
  wine reg query 'HKLM\SOFTWARE\Quorvantis\trellis' >/dev/null 2>&1 &&
    fail "the key SOFTWARE\\Quorvantis\\trellis is left behind"
  wine reg query "$event_source_key" >/dev/null 2>&1 &&
    fail "the event source trellis is left behind"
}
# The event source names the installed trellis.exe and the three event types.
event_source_key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\trellis'
event_source_in() {
  local values
  values=$(wine reg query "$event_source_key" 2>/dev/null | tr -d '\r')
  grep -qiF "EventMessageFile    REG_SZ    $1\trellis.exe" <<<"$values" ||
    fail "the event source does not name $1\trellis.exe: $values"
  grep -qi "TypesSupported    REG_DWORD    0x7\$" <<<"$values" ||
    fail "the event source's TypesSupported is not 7: $values"
}
# trellis in quiet mode with the batch service present and no product
# installed: it loads zynmount.dll from its directory, opens and ends with 4.
starts_from() {
  wine reg add 'HKLM\SOFTWARE\Quorvantis\Batch Service' /f >/dev/null 2>&1
  (cd "$work" && timeout 60 wine "$1\\trellis.exe" -q </dev/null >/dev/null 2>&1)
  local code=$?
  wine reg delete 'HKLM\SOFTWARE\Quorvantis\Batch Service' /f >/dev/null 2>&1
  [ $code = 4 ] || fail "$1\\trellis.exe -q ended with $code, not 4"
}

default_dir="$prefix/drive_c/Program Files/ZYN/trellis"
IFS=. read -r major minor patch <<<"$version"
higher_version=$major.$minor.$((patch + 1))
higher=$work/trellis-$higher_version-win32.msi
(cd "$stage" && wixl -a x86 -D Version="$higher_version" -o "$higher" "$wxs") ||
  { echo "FAIL: wixl cannot build version $higher_version"; exit 1; }

echo "== install $version"
msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i ended with $?"
files_in "$default_dir"
[ "$(installed)" = "$(installed | head -n 1)" ] && installed | grep -q " $version\$" ||
  fail "not registered once as version $version: $(installed)"
wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | grep -q trellis ||
  fail "not installed per machine"
event_source_in 'C:\Program Files\ZYN\trellis'
starts_from 'C:\Program Files\ZYN\trellis'

echo "== upgrade to $higher_version"
msiexec /i "$(winepath -w "$higher")" /qn || fail "msiexec /i of $higher_version ended with $?"
files_in "$default_dir"
[ "$(installed | wc -l)" = 1 ] && installed | grep -q " $higher_version\$" ||
  fail "after the upgrade: $(installed)"
starts_from 'C:\Program Files\ZYN\trellis'

echo "== $version over $higher_version is refused"
msiexec /i "$(winepath -w "$msi")" /qn && fail "the older version was installed"
[ "$(installed | wc -l)" = 1 ] && installed | grep -q " $higher_version\$" ||
  fail "after the refused downgrade: $(installed)"

echo "== uninstall"
msiexec /x "$(winepath -w "$higher")" /qn || fail "msiexec /x ended with $?"
all_removed "$default_dir"

echo "== install into INSTALLDIR=C:\\Tools\\trellis, then upgrade and uninstall there"
msiexec /i "$(winepath -w "$msi")" 'INSTALLDIR=C:\Tools\trellis' /qn ||
  fail "msiexec /i with INSTALLDIR ended with $?"
files_in "$prefix/drive_c/Tools/trellis"
[ ! -e "$prefix/drive_c/Program Files/ZYN" ] || fail "C:\\Program Files\\ZYN made all the same"
event_source_in 'C:\Tools\trellis'
starts_from 'C:\Tools\trellis'
msiexec /i "$(winepath -w "$higher")" /qn || fail "msiexec /i of $higher_version ended with $?"
files_in "$prefix/drive_c/Tools/trellis"
[ ! -e "$prefix/drive_c/Program Files/ZYN" ] || fail "the upgrade moved to C:\\Program Files\\ZYN"
msiexec /x "$(winepath -w "$higher")" /qn || fail "msiexec /x ended with $?"
all_removed "$prefix/drive_c/Tools/trellis"

[ $status = 0 ] && echo "the MSI package installs, upgrades and uninstalls"
exit $status
