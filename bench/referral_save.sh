#!/usr/bin/env bash
# The save with densipath= against the letter-only save, in a save folder of
# 50 000 letters (each with its side file) and a densipath= folder of 50 000
# documents: mirelo-batch opens today's letter of patient 1001 and saves it
# (--open FILE --save) RUNS times each way. Each line gives the medians of
# wall time, CPU time (user and system) and peak resident memory, and the
# last line the save with densipath= as a ratio to the letter-only save. The
# save looks up only its own names in both folders, so the ratio is what the
# document itself costs (building it, writing and syncing it, its version and
# side file), whatever the folders hold.
#
#   bench/referral_save.sh [RUNS] [LETTERS]    (RUNS defaults to 15, LETTERS to 50000)
#
# Build first: cmake --build build --target mirelo-batch
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
batch=${MIRELO_BATCH:-$build/tools/batch/mirelo-batch}
bench_require "$batch"
runs=${1:-15}
letters=${2:-50000}
cd "$tmp"

today=$(date +%F)
md=$(date +%-m%-d)
stamp=$(date +%Y%m%d)
# The demo clinic: its codes, its export lines and densipath=work/densi/.
cp -r "$root/examples/clinic/." .
grep -av '^densipath=' mirelo.ini >letter-only.ini
cp mirelo.ini with-document.ini
mkdir -p work/mirelo work/densi

# Patient 1001's letter to the demo's first hospital (line 6, 紹介先).
hospital=$(sed -n 's/^byouin=//p' mirelo.ini | head -1)
"$batch" --today "$today" --import work/1/1001 --letter-out - 2>/dev/null |
  awk -v h="$hospital" 'BEGIN { RS = "\r\n"; ORS = "\r\n" } NR == 6 { print h; next } { print }' >letter.mrl

# The folders full: letters of other patients with their side files, and
# their documents.
awk -v n="$letters" -v md="$md" -v s="$stamp" 'BEGIN {
  for (i = 0; i < n; i++) {
    printf "work/mirelo/%d-%s.mrl\nwork/mirelo/%d-%s.json\n", 100000 + i, md, 100000 + i, md
    printf "work/densi/%d-%s-090000.json\n", 100000 + i, s
  }
}' | xargs touch

# What the letter lacks for its document (the export's lines are not read
# for an opened letter).
given=(--insurance '06130012:１２３:４５６７:01' --kana 'ミホン タロウ')

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# measure SETTINGS: the medians "wall CPU peak" of RUNS saves.
measure() {
  cp "$1" mirelo.ini
  : >times
  "$batch" --today "$today" --open letter.mrl --save "${given[@]}" >/dev/null 2>&1 # today's letter of 1001 in place
  for _ in $(seq "$runs"); do
    /usr/bin/time -f '%e %U %S %M' -o one "$batch" --today "$today" --open "work/mirelo/1001-$md.mrl" --save "${given[@]}" \
      >/dev/null 2>err || { cat err >&2; exit 1; }
    tail -1 one | awk '{ printf "%s %.2f %s\n", $1, $2 + $3, $4 }' >>times
  done
  echo "$(cut -d' ' -f1 times | median) $(cut -d' ' -f2 times | median) $(cut -d' ' -f3 times | median)"
}

printf '%-24s %10s %10s %10s\n' "$letters letters" "wall s" "CPU s" "peak KB"
read -r lw lc lm <<<"$(measure letter-only.ini)"
printf '%-24s %10s %10s %10s\n' "letter only" "$lw" "$lc" "$lm"
read -r dw dc dm <<<"$(measure with-document.ini)"
printf '%-24s %10s %10s %10s\n' "with densipath=" "$dw" "$dc" "$dm"
awk -v lw="$lw" -v lc="$lc" -v lm="$lm" -v dw="$dw" -v dc="$dc" -v dm="$dm" 'BEGIN {
  printf "%-24s %10.2f %10s %10.2f\n", "ratio", (lw > 0 ? dw / lw : 0), (lc > 0 ? sprintf("%.2f", dc / lc) : "-"), dm / lm
}'
[ "$(ls work/densi | wc -l)" -gt "$letters" ] || { echo "no document was written" >&2; exit 1; }
