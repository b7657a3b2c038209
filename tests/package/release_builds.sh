#!/usr/bin/env bash
# Two builds of this checkout's packages, made one after the other in two
# build trees at different paths (one of them outside the source tree), for
# the reproducibility and signing tests. Both are unsigned whatever the
# environment says: the unsigned build is what is compared.
# The two trees of the last run are used again when they were built from
# the commit checked out now, in a clean checkout (nothing changed, nothing
# untracked), by this very script, and signing_test.sh has left them
# unsigned; a checkout that is dirty or not a git checkout is always built
# again, and TRELLIS_REBUILD_RELEASE=1 builds again in any case.
# Each build runs at most JOBS compilers, and no more than TRELLIS_JOBS
# (scripts/jobs.sh).
# Usage: release_builds.sh SOURCE_DIR WORK_DIR JOBS
set -uo pipefail

source_dir=$(realpath "$1")
work=$(realpath -m "$2")
source "$source_dir/scripts/jobs.sh"
[[ ${3:-} =~ ^[1-9][0-9]*$ ]] && [ "$3" -lt "$jobs" ] && jobs=$3
unset TRELLIS_SIGN_PKCS12 TRELLIS_SIGN_PASSWORD_FILE TRELLIS_SIGN_TIMESTAMP_URL

# What the trees were built from: the commit, and this script. Empty for a
# checkout with changes or outside git.
built_from() {
  local head changes
  head=$(git -C "$source_dir" rev-parse HEAD 2>/dev/null) || return 0
  changes=$(git -C "$source_dir" status --porcelain 2>/dev/null) || return 0
  [ -z "$changes" ] || return 0
  echo "commit $head, release_builds.sh $(sha256sum "${BASH_SOURCE[0]}" | cut -d' ' -f1)"
}

source_key=$(built_from)
if [ -n "$source_key" ] && [ "${TRELLIS_REBUILD_RELEASE:-0}" != 1 ] &&
   [ "$(cat "$work/built-from" 2>/dev/null)" = "$source_key" ] && [ -f "$work/trees" ]; then
  whole=1
  while read -r tree; do
    [ -f "$tree/package/stage/trellis.exe" ] || whole=0
  done <"$work/trees"
  if [ $whole = 1 ]; then
    echo "the two trees were built from this clean checkout ($source_key): used again"
    echo "(TRELLIS_REBUILD_RELEASE=1 builds them again)"
    exit 0
  fi
fi

# The tree outside the source tree from the last run goes with it, and so
# does every such tree whose work directory no longer points at it (its
# checkout removed): each names its work directory in made-for, written
# only once the work directory's link is there.
[ -L "$work/second" ] && rm -rf "$(readlink "$work/second")"
for left in /tmp/trellis-release-*; do
  [ -f "$left/made-for" ] || continue
  [ "$(readlink "$(cat "$left/made-for")/second" 2>/dev/null)" = "$left" ] || rm -rf "$left"
done
rm -rf "$work"
mkdir -p "$work"
outside=$(mktemp -d /tmp/trellis-release-XXXXXX)
ln -s "$outside" "$work/second"
echo "$work" >"$outside/made-for"
trees=("$work/first" "$outside/build-tree-with-a-longer-name")

for tree in "${trees[@]}"; do
  echo "== building $tree with $jobs jobs"
  cmake -S "$source_dir" -B "$tree" -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-i686.cmake" \
        -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTRELLIS_SIGN_PKCS12= >"$tree.configure.log" 2>&1 ||
    { cat "$tree.configure.log"; echo "FAIL: cannot configure $tree"; exit 1; }
  cmake --build "$tree" -j "$jobs" --target trellis_packaged >"$tree.build.log" 2>&1 ||
    { tail -n 40 "$tree.build.log"; echo "FAIL: cannot build $tree"; exit 1; }
  # The clock moves on between the two builds, so a time stamp would show.
  sleep 1
done
printf '%s\n' "${trees[@]}" >"$work/trees"
# Whether the checkout changed while it was built: then nothing is reused.
[ -n "$source_key" ] && [ "$(built_from)" = "$source_key" ] &&
  echo "$source_key" >"$work/built-from"
echo "built ${#trees[@]} trees"
