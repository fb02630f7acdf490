#!/usr/bin/env bash
# The cost of one save against the size of the save folder: mirelo-batch
# opens a letter and saves it (--open FILE --save, replacing today's letter
# of that patient) into a save folder that holds 0, 10 000 and 100 000 other
# letters. Each line gives the medians of RUNS runs: wall time, CPU time
# (user and system) and peak resident memory. A save looks up only its own
# names, so all three must stay level however many letters the folder holds.
#
#   bench/save.sh [RUNS]      (RUNS defaults to 15)
#
# Build first: cmake --build build --target mirelo-batch
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
batch=${MIRELO_BATCH:-$build/tools/batch/mirelo-batch}
bench_require "$batch"
runs=${1:-15}
cd "$tmp"

today=$(date +%F)
md=$(date +%-m%-d)
printf 'qmxpath=%s/work/\n' "$tmp" >mirelo.ini
mkdir -p work/mirelo
# The letter that is saved again and again.
{
  printf '1001\r\n'
  for i in $(seq 2 12); do printf 'h%s\r\n' "$i"; done
  printf 'diag:\r\nA\r\nsyoho:\r\nbun:\r\nbiko:\r\nsyozai:\r\n'
} >letter.mrl

# Fills the save folder up to $1 letters of other patients.
fill_to() {
  local have
  have=$(find work/mirelo -maxdepth 1 -name '*.mrl' | wc -l)
  awk -v from="$have" -v to="$1" -v md="$md" 'BEGIN {
    for (i = from; i < to; i++) printf "work/mirelo/%d-%s.mrl\n", 100000 + i, md
  }' | xargs -r touch
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

printf '%-18s %10s %10s %10s\n' "letters in folder" "wall s" "CPU s" "peak KB"
for n in 0 10000 100000; do
  fill_to "$n"
  : >times
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %U %S %M' -o one "$batch" --today "$today" --open letter.mrl --save >/dev/null 2>&1
    tail -1 one | awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' >>times
  done
  printf '%-18s %10s %10s %10s\n' "$n" "$(cut -d' ' -f1 times | median)" "$(cut -d' ' -f2 times | median)" \
    "$(cut -d' ' -f3 times | median)"
done
