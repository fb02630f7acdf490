#!/usr/bin/env bash
# The patient's earlier letters in a save folder of 50 000 letters, as
# mirelo-batch --letters lists them: time to the list and peak resident
# memory for a patient with 30 letters, against the same run in an empty
# folder, and which saved letters the run opens (strace, when it is there):
# only the patient's own.
#
#   bench/history.sh
#
# Build first: cmake --build build --target mirelo-batch
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
batch=$build/tools/batch/mirelo-batch
bench_require "$batch"
cd "$tmp"
mkdir -p work/mirelo
printf 'qmxpath=work/\n' >mirelo.ini

# The patient's 30 letters, whole; 49 970 letters of others, empty (only
# their names are ever looked at), every tenth with a number that begins
# with the patient's.
letter() { printf '1001\r\n見本　花子\r\n女\r\n昭和38年7月15日\r\n架空県見本市\r\n市立病院\r\n内科\r\n主治医先生\r\n%s\r\n御高診お願い致します\r\n医院\r\n医師\r\ndiag:\r\nsyoho:\r\nbun:\r\nいつもお世話になっております。\r\nbiko:\r\nsyozai:\r\n' "$1" | iconv -f UTF-8 -t CP932; }
for i in $(seq 0 29); do
  m=$((1 + i % 12)); d=$((1 + i % 28)); y=$((2000 + i))
  if [ "$i" -lt 12 ]; then name=1001-$m$d.mrl; else name=$(printf '1001-%d%d.%04d%02d%02d.mrl' $m $d $y $m $d); fi
  letter "${y}年${m}月${d}日" >"work/mirelo/$name"
done
awk 'BEGIN { for (i = 0; i < 49970; i++) {
  n = (i % 10 == 0) ? "1001" int(i / 10) : 20000 + i
  printf "work/mirelo/%s-%d%d.mrl\n", n, 1 + i % 12, 1 + i % 28 } }' | xargs touch

run() { # elapsed seconds and peak KB of mirelo-batch --letters --patient 1001, best of 5
  local best_s=999 best_kb=0 s kb
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f '%e %M' -o "$tmp/t" "$batch" --letters --patient 1001 >"$tmp/out"
    read -r s kb <"$tmp/t"
    if awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s=$s; fi
    [ "$kb" -gt "$best_kb" ] && best_kb=$kb
  done
  echo "$best_s $best_kb"
}
read -r s kb < <(run)
printf 'letters in the folder: %d, listed: %d\n' "$(ls work/mirelo | wc -l)" "$(wc -l <"$tmp/out")"
printf '50 000 letters: %s s, peak %s KB\n' "$s" "$kb"
mv work/mirelo work/full && mkdir work/mirelo
read -r s0 kb0 < <(run)
printf 'empty folder:   %s s, peak %s KB (the program alone)\n' "$s0" "$kb0"
rmdir work/mirelo && mv work/full work/mirelo
if command -v strace >/dev/null; then
  strace -f -e trace=openat -o "$tmp/opens" "$batch" --letters --patient 1001 >/dev/null
  printf 'saved letters opened: %d (of them not the patient'"'"'s: %d)\n' \
    "$(grep -c '\.mrl"' "$tmp/opens")" "$(grep '\.mrl"' "$tmp/opens" | grep -vc '/1001-[0-9]' || true)"
fi
