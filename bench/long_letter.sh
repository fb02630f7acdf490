#!/usr/bin/env bash
# A long saved letter against a short one: the demo patient's letter with a
# letter text of 24 rows and of 10 000 rows, opened (a) by the window (保存から,
# the window shown and painted: bench/open_saved.cpp) and (b) by
# `mirelo-batch --open FILE` with no output. Prints, for each, the median wall
# time of RUNS alternating runs and the instructions counted by callgrind
# (valgrind) of one run, and the ratio of the long letter to the short one.
#
#   bench/long_letter.sh [RUNS]      (10 runs of each by default)
#
# Build first: cmake --build build --target mirelo_open_saved mirelo-batch
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
runs=${1:-10}
window=$build/bench/mirelo_open_saved
batch=$build/tools/batch/mirelo-batch
bench_require "$window" "$batch"
command -v valgrind >/dev/null || { echo "valgrind is missing (Debian package valgrind)" >&2; exit 1; }
cd "$root/examples/clinic" # the program reads mirelo.ini from where it starts
export XDG_CONFIG_HOME=$tmp/config # no remembered zoom

# The demo patient's letter with a letter text of $1 rows, each one row of the box.
letter() {
  cp work/1/1001 "$tmp/export"
  "$batch" --import "$tmp/export" --letter-out - | iconv -f CP932 -t UTF-8 |
    awk -v n="$1" '{ print } /^bun:\r?$/ { for (i = 1; i <= n; i++) printf "平成二十年より高血圧症にて当院通院中、第%d行。\r\n", i }' |
    iconv -f UTF-8 -t CP932 >"$tmp/letter$1.mrl"
}
letter 24
letter 10000

wall() { # microseconds of one run of "$@"
  local start=$EPOCHREALTIME
  "$@" >/dev/null 2>"$tmp/err" || { cat "$tmp/err" >&2; exit 1; }
  local end=$EPOCHREALTIME
  echo $(( ${end/./} - ${start/./} ))
}
median() { sort -n "$1" | awk '{v[NR]=$1} END {print (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }
instructions() { # callgrind's count of one run of "$@"
  valgrind --tool=callgrind --callgrind-out-file=/dev/null "$@" 2>&1 >/dev/null | awk '/Collected/ { if ($NF > n) n = $NF } END { print n }' # the program, not a helper it forks
}

for what in window batch; do
  for rows in 24 10000; do
    if [ "$what" = window ]; then set -- "$window" "$tmp/letter$rows.mrl"; else set -- "$batch" --open "$tmp/letter$rows.mrl"; fi
    eval "cmd_${what}_$rows=(\"\$@\")"
    wall "$@" >/dev/null # warm
  done
  for ((i = 0; i < runs; i++)); do
    for rows in 24 10000; do
      eval "wall \"\${cmd_${what}_$rows[@]}\"" >>"$tmp/$what$rows"
    done
  done
done
printf "%-8s %12s %12s %8s %14s %14s %8s\n" "" "24 rows ms" "10000 ms" "ratio" "24 rows Minstr" "10000 Minstr" "ratio"
for what in window batch; do
  short=$(median "$tmp/${what}24"); long=$(median "$tmp/${what}10000")
  eval "is=\$(instructions \"\${cmd_${what}_24[@]}\")"
  eval "il=\$(instructions \"\${cmd_${what}_10000[@]}\")"
  awk -v w="$what" -v s="$short" -v l="$long" -v is="$is" -v il="$il" 'BEGIN {
    printf "%-8s %12.1f %12.1f %8.2f %14.1f %14.1f %8.2f\n", w, s / 1000, l / 1000, l / s, is / 1e6, il / 1e6, il / is }'
done
echo "goal: 2.00 or less for both"
