# Shared by the benchmark scripts (sourced, not run): the build folder, a check
# that the programs a script runs are built, and a scratch folder that is
# removed at the end. Qt runs offscreen unless QT_QPA_PLATFORM says otherwise.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${MIRELO_BUILD:-$root/build}
[ -d "$build" ] && build=$(cd "$build" && pwd)

# bench_require PROGRAM...: every program is built, and GNU time is there.
bench_require() {
  local p
  for p in "$@"; do
    [ -x "$p" ] || { echo "no $p: build it with cmake --build $build --target $(basename "$p")" >&2; exit 1; }
  done
  [ -x /usr/bin/time ] || { echo "/usr/bin/time is missing (Debian package time)" >&2; exit 1; }
}

export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$tmp}
chmod 700 "$XDG_RUNTIME_DIR"
