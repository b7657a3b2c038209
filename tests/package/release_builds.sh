#!/usr/bin/env bash
# Two builds of this checkout's packages, made one after the other in two
# build trees at different paths (one of them outside the source tree), for
# the reproducibility and signing tests. Both are unsigned whatever the
# environment says: the unsigned build is what is compared.
# Usage: release_builds.sh SOURCE_DIR WORK_DIR
set -uo pipefail

source_dir=$(realpath "$1")
work=$(realpath -m "$2")
jobs=${TRELLIS_JOBS:-4}
unset TRELLIS_SIGN_PKCS12 TRELLIS_SIGN_PASSWORD_FILE TRELLIS_SIGN_TIMESTAMP_URL

# The tree outside the source tree from the last run goes with it.
[ -L "$work/second" ] && rm -rf "$(readlink "$work/second")"
rm -rf "$work"
mkdir -p "$work"
outside=$(mktemp -d /tmp/trellis-release-XXXXXX)
ln -s "$outside" "$work/second"
trees=("$work/first" "$outside/build-tree-with-a-longer-name")

for tree in "${trees[@]}"; do
  echo "== building $tree"
  cmake -S "$source_dir" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELLIS_SIGN_PKCS12= >"$tree.configure.log" 2>&1 ||
    { cat "$tree.configure.log"; echo "FAIL: cannot configure $tree"; exit 1; }
  cmake --build "$tree" -j "$jobs" --target trellis_packaged >"$tree.build.log" 2>&1 ||
    { tail -n 40 "$tree.build.log"; echo "FAIL: cannot build $tree"; exit 1; }
  # The clock moves on between the two builds, so a time stamp would show.
  sleep 1
done
printf '%s\n' "${trees[@]}" >"$work/trees"
echo "built ${#trees[@]} trees"
