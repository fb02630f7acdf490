#!/usr/bin/env bash
# Runs the benchmarks (import, saved letter, packing, page, electronic referral,
# window controls)
# and prints how each one's time grows with its size. Extra arguments go to
# the benchmark program, e.g. --benchmark_filter=Import.
# Build first: cmake --build build --target mirelo_bench
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${MIRELO_BUILD:-$root/build}
[ -d "$build" ] && build=$(cd "$build" && pwd)
bench=$build/bench/mirelo_bench
[ -x "$bench" ] || { echo "no $bench: build it with cmake --build $build --target mirelo_bench" >&2; exit 1; }
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
exec "$bench" --benchmark_min_time=1 --benchmark_repetitions=3 --benchmark_display_aggregates_only=true "$@"
