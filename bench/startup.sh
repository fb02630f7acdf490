#!/usr/bin/env bash
# Start-up against its floor. Runs, alternately, (a) the program's real start
# (settings of the demo clinic, start-up importing a demo export, the main
# window shown, ended at the first idle moment after it painted) and (b) a bare
# Qt application showing one window with one label in the same font, ended the
# same way. Prints the median wall time and the median peak memory of each and
# their ratios. Alternating makes background load fall on both alike.
#
#   bench/startup.sh [RUNS]      (10 runs of each by default)
#
# The display is Qt's offscreen platform unless QT_QPA_PLATFORM says otherwise
# (for instance: xvfb-run -a env QT_QPA_PLATFORM=xcb bench/startup.sh).
# Then the first 全て印刷 after start-up, from the click to the painted
# preview: warm (median of RUNS), and once after the page cache was dropped
# when the script may do so (root), as after a reboot.
#
# Build first: cmake --build build --target mirelo_startup_window mirelo_startup_floor mirelo_first_print
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
runs=${1:-10}
window=$build/bench/mirelo_startup_window
floor=$build/bench/mirelo_startup_floor
first_print=$build/bench/mirelo_first_print
bench_require "$window" "$floor" "$first_print"
cd "$root/examples/clinic" # the program reads mirelo.ini from where it starts
export_file=work/1/1001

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

# A first run of each, not counted, so that both find the libraries and fonts cached.
measure "$tmp/warm" "$window" "$export_file"
measure "$tmp/warm" "$floor"
for ((i = 0; i < runs; i++)); do
  measure "$tmp/window" "$window" "$export_file"
  measure "$tmp/floor" "$floor"
done

wt=$(median "$tmp/window" 1); wm=$(median "$tmp/window" 2)
ft=$(median "$tmp/floor" 1); fm=$(median "$tmp/floor" 2)
awk -v wt="$wt" -v wm="$wm" -v ft="$ft" -v fm="$fm" -v n="$runs" -v p="$QT_QPA_PLATFORM" 'BEGIN {
  printf "platform %s, %d runs of each, alternating\n", p, n
  printf "window start-up: median %6.1f ms, peak memory %6.1f MB\n", wt / 1000, wm / 1024
  printf "floor          : median %6.1f ms, peak memory %6.1f MB\n", ft / 1000, fm / 1024
  printf "window / floor : time %.2f, memory %.2f (goal: 1.3 in time, 1.15 in memory)\n", wt / ft, wm / fm
}'

# The first 全て印刷: warm runs, then one with cold caches.
for ((i = 0; i < runs; i++)); do
  "$first_print" "$export_file" 2>/dev/null >>"$tmp/print"
done
printf "first 全て印刷 to a painted preview, warm: median %6.1f ms\n" "$(awk '{print $1 / 1000}' "$tmp/print" | sort -n | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}')"
if [ -w /proc/sys/vm/drop_caches ]; then
  sync
  echo 3 >/proc/sys/vm/drop_caches
  cold=$("$first_print" "$export_file" 2>/dev/null)
  printf "first 全て印刷 to a painted preview, cold caches: %6.1f ms\n" "$(awk -v t="$cold" 'BEGIN {print t / 1000}')"
fi
