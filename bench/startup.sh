#!/usr/bin/env bash
# Start-up against its floors. Runs, alternately, (a) the program's real start
# (settings of the demo clinic, start-up importing demo export 1001, the main
# window shown, ended at the first idle moment after it painted:
# startup_window.cpp), (b) the second floor: the same controls, faces and
# texts without the program's logic (startup_controls.cpp), and (c) the bare
# floor: one window with one label (startup_floor.cpp), each ended the same
# way. Alternating makes background load fall on all alike.
#
# For each display (Qt's offscreen platform, and X through a virtual X server
# when xvfb-run is installed) and each locale (C and ja_JP.UTF-8, where the
# font database gives localised family names) it prints the median wall time
# and peak memory of RUNS runs of each, the instructions of one run of each
# counted by callgrind (valgrind; a loaded machine does not change them), and
# the ratios of the program to the second floor. Then the first 全て印刷 after
# start-up, from the click to the painted preview: warm (median of RUNS), and
# once after the page cache was dropped when MIRELO_DROP_CACHES=1 and the
# script may do so (root; not on a machine others work on).
#
#   bench/startup.sh [RUNS]      (10 runs of each by default)
#
# Build first: cmake --build build --target mirelo_startup_window mirelo_startup_controls mirelo_startup_floor mirelo_first_print
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
runs=${1:-10}
window=$build/bench/mirelo_startup_window
controls=$build/bench/mirelo_startup_controls
floor=$build/bench/mirelo_startup_floor
first_print=$build/bench/mirelo_first_print
bench_require "$window" "$controls" "$floor" "$first_print"
command -v valgrind >/dev/null || { echo "valgrind is missing (Debian package valgrind)" >&2; exit 1; }
cd "$root/examples/clinic" # the program reads mirelo.ini from where it starts
export_file=work/1/1001
export XDG_CONFIG_HOME=$tmp/config # no remembered zoom

locales=(C)
if locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
  locales+=(ja_JP.UTF-8)
else
  echo "no ja_JP.UTF-8 locale (as root: localedef -i ja_JP -f UTF-8 ja_JP.UTF-8): C only" >&2
fi

# One run: appends "<microseconds> <peak KB>" to the file $1.
measure() {
  local out=$1; shift
  local start=$EPOCHREALTIME
  /usr/bin/time -f %M -o "$tmp/rss" "$@" >/dev/null 2>"$tmp/err" || { cat "$tmp/err" >&2; exit 1; }
  local end=$EPOCHREALTIME
  echo "$(( ${end/./} - ${start/./} )) $(tail -1 "$tmp/rss")" >>"$out"
}

median() { # column $2 of file $1
  sort -n -k"$2","$2" "$1" | awk -v c="$2" '{v[NR]=$c} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'
}

instructions() { # callgrind's count of one run of "$@"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected/ { if ($NF > n) n = $NF } END { print n }' # the program, not a helper it forks
}

# The three programs in the locale $1 on the display of the environment: one line.
compare() {
  local lang=$1 name
  export LANG=$lang LC_ALL=$lang
  rm -f "$tmp"/run-*
  # A first run of each, not counted, so that all find the libraries and fonts cached.
  for name in window controls floor; do measure "$tmp/warm" "${!name}" "$export_file"; done
  for ((i = 0; i < runs; i++)); do
    for name in window controls floor; do measure "$tmp/run-$name" "${!name}" "$export_file"; done
  done
  local wt wm ct cm ft fm wi ci fi
  wt=$(median "$tmp/run-window" 1); wm=$(median "$tmp/run-window" 2)
  ct=$(median "$tmp/run-controls" 1); cm=$(median "$tmp/run-controls" 2)
  ft=$(median "$tmp/run-floor" 1); fm=$(median "$tmp/run-floor" 2)
  wi=$(instructions "$window" "$export_file"); ci=$(instructions "$controls" "$export_file")
  fi=$(instructions "$floor" "$export_file")
  awk -v p="$QT_QPA_PLATFORM" -v l="$lang" -v wt="$wt" -v wm="$wm" -v ct="$ct" -v cm="$cm" -v ft="$ft" -v fm="$fm" \
    -v wi="$wi" -v ci="$ci" -v fi="$fi" 'BEGIN {
    printf "%-9s %-12s %6.1f %6.1f %6.1f %5.2f | %5.1f %5.1f %5.1f %5.2f | %6.1f %6.1f %6.1f %5.2f\n", p, l,
      wt / 1000, ct / 1000, ft / 1000, wt / ct, wm / 1024, cm / 1024, fm / 1024, wm / cm,
      wi / 1e6, ci / 1e6, fi / 1e6, wi / ci }'
  unset LANG LC_ALL
}

table() {
  echo "$runs runs of each, alternating; program / second floor / bare floor, and program / second floor"
  printf "%-9s %-12s %27s | %23s | %27s\n" display locale "wall ms (median)" "peak MB (median)" "M instructions (callgrind)"
  local lang
  for lang in "${locales[@]}"; do compare "$lang"; done
}

if [ "${MIRELO_STARTUP_TABLE:-}" = 1 ]; then # under xvfb-run, called by this script
  table
  exit 0
fi
table
if [ "$QT_QPA_PLATFORM" = offscreen ] && command -v xvfb-run >/dev/null; then
  MIRELO_BUILD=$build MIRELO_STARTUP_TABLE=1 QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" "$root/bench/startup.sh" "$runs" | tail -n +3
elif [ "$QT_QPA_PLATFORM" = offscreen ]; then
  echo "(no xvfb-run, Debian package xvfb: the X rows are left out)"
fi
echo "goal: program / second floor within 1.10 in wall time and 1.05 in instructions"

# The first 全て印刷: warm runs, then one with cold caches.
for ((i = 0; i < runs; i++)); do
  "$first_print" "$export_file" 2>/dev/null >>"$tmp/print"
done
printf "first 全て印刷 to a painted preview, warm: median %6.1f ms\n" "$(awk '{print $1 / 1000}' "$tmp/print" | sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}')"
if [ "${MIRELO_DROP_CACHES:-}" = 1 ] && [ -w /proc/sys/vm/drop_caches ]; then
  sync
  echo 3 >/proc/sys/vm/drop_caches
  cold=$("$first_print" "$export_file" 2>/dev/null)
  printf "first 全て印刷 to a painted preview, cold caches: %6.1f ms\n" "$(awk -v t="$cold" 'BEGIN {print t / 1000}')"
fi
