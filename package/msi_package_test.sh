#!/usr/bin/env bash
# The MSI package as an administrator deploys it, under Wine's msiexec in a
# prefix of its own: a silent install puts the three files in
# C:\Program Files\ZYN\trellis (registered per machine, once, with its
# directory and icon, and a Start-menu shortcut) and trellis starts from
# there; the same version again installs nothing a second time; INSTALLDIR
# moves them; a higher version replaces the installed one in place and a
# lower one is refused; a silent uninstall leaves nothing.
# On a 64-bit Windows (win64) the package is a 32-bit program's: its files go
# to C:\Program Files (x86) and its keys to the registry's 32-bit view, which
# is the view every query here reads.
# Usage: msi_package_test.sh BUILD_DIR MSI VERSION WXS STAGE_DIR [win32|win64]
set -uo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath "$1")
msi=$2
version=$3
wxs=$4
stage=$5
arch=${6:-win32}
case $arch in
  win32) work=$build/msi-check program_files='Program Files' ;;
  win64) work=$build/msi-check-win64 program_files='Program Files (x86)' ;;
  *) echo "FAIL: the architecture is win32 or win64, not $arch"; exit 2 ;;
esac
prefix=$work/wineprefix
export WINEPREFIX=$prefix WINEDEBUG=-all

bash "$root/scripts/wine-prefix.sh" "$prefix" null "$arch" || exit 1
setsid wineserver -p </dev/null >/dev/null 2>&1 &
trap 'wineserver -k 2>/dev/null' EXIT
wine cmd.exe /c exit 0

status=0
fail() { echo "FAIL: $*"; status=1; }

# The registry as the 32-bit package and trellis see it.
reg() {
  local command=$1
  shift
  wine reg "$command" "$@" /reg:32
}
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# Product codes and versions of every installed trellis, one "CODE VERSION" a line.
installed() {
  reg query "$uninstall_key" /s 2>/dev/null | tr -d '\r' | awk '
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
rm -rf "$prefix/drive_c/$program_files/ZYN" "$prefix/drive_c/Tools"
reg delete 'HKLM\SOFTWARE\Quorvantis' /f >/dev/null 2>&1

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
  [ ! -e "$prefix/drive_c/$program_files/ZYN" ] || fail "C:\\$program_files\\ZYN is left behind"
  reg query 'HKLM\SOFTWARE\Quorvantis\trellis' >/dev/null 2>&1 &&
    fail "the key SOFTWARE\\Quorvantis\\trellis is left behind"
  reg query "$event_source_key" >/dev/null 2>&1 &&
    fail "the event source trellis is left behind"
  [ -z "$(shortcuts)" ] || fail "the Start-menu shortcut is left behind: $(shortcuts)"
}
# The Start-menu shortcuts named "ZYN Queue Creation": Windows puts a
# per-machine package's in every user's Start menu (ProgramData), Wine's
# msiexec in the installing user's.
shortcuts() {
  find "$prefix/drive_c/ProgramData" "$prefix/drive_c/users" -path '*Start Menu/Programs/*' \
       -name 'ZYN Queue Creation.lnk' 2>/dev/null
}
# The KiB the three installed files take, rounded up.
installed_kib=$(( ($(cat "$stage/trellis.exe" "$stage/zynmount.dll" "$stage/README.txt" | wc -c) +
                   1023) / 1024 ))
# The uninstall entry and the shortcut of an installation in directory
# (a Windows path): the entry names the directory, the icon in trellis.exe
# there and the installed files' size, and the product's icon, which the
# installer keeps; the one shortcut leads to trellis.exe there.
registered_with() {
  local dir=$1 code entry icon links size
  code=$(installed | head -n 1 | cut -d' ' -f1)
  entry=$(reg query "$uninstall_key\\$code" 2>/dev/null | tr -d '\r')
  grep -qF "InstallLocation    REG_SZ    $dir\\" <<<"$entry" ||
    fail "the uninstall entry's InstallLocation is not $dir\\: $(grep InstallLocation <<<"$entry")"
  grep -qxF "    DisplayIcon    REG_SZ    $dir\\trellis.exe,0" <<<"$entry" ||
    fail "the uninstall entry's DisplayIcon is not $dir\\trellis.exe,0: $(grep DisplayIcon <<<"$entry")"
  size=$(awk '$1 == "EstimatedSize" && $2 == "REG_DWORD" { print $3 }' <<<"$entry")
  [ -n "$size" ] && [ "$((size))" = "$installed_kib" ] ||
    fail "the uninstall entry's EstimatedSize is not $installed_kib KiB: ${size:-none}"
  icon=$(wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | tr -d '\r' |
         awk '$1 == "ProductIcon" { $1 = $2 = ""; sub(/^ +/, ""); print }' | head -n 1)
  { [ -n "$icon" ] && [ -s "$(winepath -u "$icon" 2>/dev/null)" ]; } ||
    fail "the uninstall entry has no icon file (ProductIcon \"$icon\")"
  links=$(shortcuts)
  [ "$(grep -c . <<<"$links")" = 1 ] || fail "not one Start-menu shortcut: ${links:-none}"
  local target=
  [ -n "$links" ] && target=$(strings -a "$links"; strings -a -el "$links")
  grep -qiF "$dir\\trellis.exe" <<<"$target" ||
    fail "the shortcut does not lead to $dir\\trellis.exe"
# The event source names the installed trellis.exe and the three event types.
event_source_key='HKLM\SYSTEM\CurrentControlSet\Services\EventLog\Application\trellis'
event_source_in() {
  local values
  values=$(reg query "$event_source_key" 2>/dev/null | tr -d '\r')
  grep -qiF "EventMessageFile    REG_SZ    $1\trellis.exe" <<<"$values" ||
    fail "the event source does not name $1\trellis.exe: $values"
  grep -qi "TypesSupported    REG_DWORD    0x7\$" <<<"$values" ||
    fail "the event source's TypesSupported is not 7: $values"
}
}
# trellis in quiet mode with the batch service present and no product
# installed: it loads zynmount.dll from its directory, opens and ends with 4.
starts_from() {
  reg add 'HKLM\SOFTWARE\Quorvantis\Batch Service' /f >/dev/null 2>&1
  (cd "$work" && timeout 60 wine "$1\\trellis.exe" -q </dev/null >/dev/null 2>&1)
  local code=$?
  reg delete 'HKLM\SOFTWARE\Quorvantis\Batch Service' /f >/dev/null 2>&1
  [ $code = 4 ] || fail "$1\\trellis.exe -q ended with $code, not 4"
}

default_dir="$prefix/drive_c/$program_files/ZYN/trellis"
default_windows_dir="C:\\$program_files\\ZYN\\trellis"
IFS=. read -r major minor patch <<<"$version"
higher_version=$major.$minor.$((patch + 1))
higher=$work/trellis-$higher_version-win32.msi
bash "$root/package/make_msi.sh" "$wxs" "$stage" "$higher_version" 0 "$higher" ||
  { echo "FAIL: cannot build version $higher_version"; exit 1; }
# Another package of the same version: a rebuild whose read-me differs.
rebuilt_files=$work/rebuilt
rm -rf "$rebuilt_files" && mkdir -p "$rebuilt_files"
cp "$stage/trellis.exe" "$stage/zynmount.dll" "$stage/trellis.ico" "$rebuilt_files/"
{ cat "$stage/README.txt"; echo "Rebuilt."; } >"$rebuilt_files/README.txt"
rebuilt=$work/trellis-$version-rebuilt-win32.msi
bash "$root/package/make_msi.sh" "$wxs" "$rebuilt_files" "$version" 0 "$rebuilt" ||
  { echo "FAIL: cannot build another package of version $version"; exit 1; }

echo "== install $version"
msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i ended with $?"
files_in "$default_dir"
[ "$(installed)" = "$(installed | head -n 1)" ] && installed | grep -q " $version\$" ||
  fail "not registered once as version $version: $(installed)"
wine reg query 'HKLM\Software\Classes\Installer\Products' /s 2>/dev/null | grep -q trellis ||
  fail "not installed per machine"
event_source_in "$default_windows_dir"
registered_with "$default_windows_dir"
starts_from "$default_windows_dir"

echo "== $version again: the same package, then another package of $version"
msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i of the same package ended with $?"
[ "$(installed)" = "$(installed | head -n 1)" ] && installed | grep -q " $version\$" ||
  fail "after the same package again: $(installed)"
files_in "$default_dir"
# Windows refuses another package of an installed product code (1638);
# Wine's msiexec ends with 0 and changes nothing. Either way: one entry,
# the installed files as they were.
msiexec /i "$(winepath -w "$rebuilt")" /qn
[ "$(installed)" = "$(installed | head -n 1)" ] && installed | grep -q " $version\$" ||
  fail "after another package of $version: $(installed)"
files_in "$default_dir"
registered_with "$default_windows_dir"

echo "== upgrade to $higher_version"
msiexec /i "$(winepath -w "$higher")" /qn || fail "msiexec /i of $higher_version ended with $?"
files_in "$default_dir"
[ "$(installed | wc -l)" = 1 ] && installed | grep -q " $higher_version\$" ||
  fail "after the upgrade: $(installed)"
registered_with "$default_windows_dir"
starts_from "$default_windows_dir"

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
[ ! -e "$prefix/drive_c/$program_files/ZYN" ] || fail "C:\\$program_files\\ZYN made all the same"
registered_with 'C:\Tools\trellis'
event_source_in 'C:\Tools\trellis'
starts_from 'C:\Tools\trellis'
msiexec /i "$(winepath -w "$higher")" /qn || fail "msiexec /i of $higher_version ended with $?"
files_in "$prefix/drive_c/Tools/trellis"
[ ! -e "$prefix/drive_c/$program_files/ZYN" ] || fail "the upgrade moved to C:\\$program_files\\ZYN"
msiexec /x "$(winepath -w "$higher")" /qn || fail "msiexec /x ended with $?"
all_removed "$prefix/drive_c/Tools/trellis"

[ $status = 0 ] && echo "the MSI package installs ($arch), once a version, upgrades and uninstalls"
exit $status
