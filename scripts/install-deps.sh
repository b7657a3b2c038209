#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running trellis
# need: as root through apt-get, otherwise it prints what to install and stops.
set -euo pipefail

# wine64 beside wine32: the tests that also run on a 64-bit Windows; the
# project's own prefixes say win32 when they are made. zip, python3-olefile
# and osslsigncode make the packages reproducible and signed; openssl makes
# the signing test's certificate.
packages=(
  cmake g++-mingw-w64-i686 wine wine32:i386 wine64 xvfb imagemagick wixl
  zip unzip python3-olefile osslsigncode openssl
  googletest libbenchmark-dev clang libclang-rt-14-dev clang-format
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'
}

missing=()
for package in "${packages[@]}"; do
  installed "$package" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" != 0 ]; then
  echo "trellis needs these Debian packages: ${missing[*]}" >&2
  echo "Install them as root with:" >&2
  echo "  dpkg --add-architecture i386 && apt-get update && apt-get install -y ${missing[*]}" >&2
  exit 1
fi

echo "Installing: ${missing[*]}"
dpkg --add-architecture i386
apt-get update -q
DEBIAN_FRONTEND=noninteractive apt-get install -y -q "${missing[@]}"
