#!/usr/bin/env bash
# Peak memory of the three readers against the size of hostile files: an
# export whose one long group is named again and again, a saved letter of
# nothing but empty lines, a settings file of nothing but list lines. Each is
# read by mirelo-batch (the in-memory letter) and by the window's start-up
# (the controls), and the peak resident memory is printed beside the file's
# size (the window's figures include the modal box that shows the import's
# error, which is ended after 15 s). The readers' lists stop at their bound and files above 8 MB are
# refused, so the peak must level off however large the file grows.
#
#   bench/memory.sh
#
# Build first: cmake --build build --target mirelo-batch mirelo_startup_window
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"
batch=$build/tools/batch/mirelo-batch
window=$build/bench/mirelo_startup_window
bench_require "$batch" "$window"
cd "$tmp"

# An export: 24 lines of particulars, a group of $1 lines, named $2 times.
amplifying_export() {
  awk -v g="$1" -v r="$2" 'BEGIN {
    for (i = 1; i <= 24; i++) print (i == 10 ? "s63 5 12" : "x")
    print "$A 1"; print "%P"
    for (i = 1; i < g; i++) print "P"
    print " b7"; print "&p0"
    for (i = 1; i < r; i++) print "p0"
  }'
}
# A saved letter: the header, then $1 empty lines of letter text.
empty_lines_letter() {
  awk -v n="$1" 'BEGIN { for (i = 1; i <= 12; i++) print "h"; print "bun:"; for (i = 0; i < n; i++) print "" }'
}
# A settings file of $1 list lines.
list_settings() {
  awk -v n="$1" 'BEGIN { for (i = 0; i < n; i++) print "isi=d" }'
}

peak() { # peak resident KB of the command
  # The window shows the import's error in a modal box that nobody closes
  # here: it is ended after 15 s, its peak taken all the same.
  /usr/bin/time -f %M -o "$tmp/rss" timeout 15 "$@" >/dev/null 2>&1 || true
  tail -1 "$tmp/rss"
}

printf '%-34s %12s %14s %14s\n' "file" "bytes" "batch peak KB" "window peak KB"
: >mirelo.ini
base_batch=$(peak "$batch"); base_window=$(peak "$window")
printf '%-34s %12s %14s %14s\n' "(none)" 0 "$base_batch" "$base_window"

for n in 1000 5000 10000 2000000; do
  amplifying_export "$n" "$n" >export
  printf '%-34s %12s %14s %14s\n' "export, group of $n named $n times" "$(stat -c %s export)" \
    "$(peak "$batch" --import export)" "$(peak "$window" export)"
done
for n in 10000 1000000 8000000 20000000; do
  empty_lines_letter "$n" >letter.mrl
  printf '%-34s %12s %14s %14s\n' "saved letter, $n empty lines" "$(stat -c %s letter.mrl)" \
    "$(peak "$batch" --open letter.mrl)" "-"
done
for n in 10000 1000000 1390000 3000000; do
  list_settings "$n" >mirelo.ini
  printf '%-34s %12s %14s %14s\n' "settings, $n list lines" "$(stat -c %s mirelo.ini)" \
    "$(peak "$batch")" "$(peak "$window")"
done
