#!/usr/bin/env bash
# Makes the pictures of the Japanese guide (docs/ja/images/) from the demo
# clinic, so that they show the program as it is built now:
#   window.png   the window with a letter of the demo patient 1001
#   preview.png  its print preview (全て印刷)
#   page.png     the printed page, from mirelo-batch --pdf
#   history.png  the dialog 履歴 with the patient's earlier letters
#   phrases.png  the phrase menu (定型文, Ctrl+T) in 紹介文面
#   ledger.png   the tab 紹介台帳 of 履歴, over a month of the demo clinic's letters
# The window runs under a virtual X server (Xvfb) with a window manager
# (openbox); xdotool clicks and types, ImageMagick's import takes the picture,
# pdftoppm turns the page into one. Not part of scripts/test.
#
#   docs/ja/make-pictures.sh          from the top folder of the source
#
# As root it installs what is missing with apt-get; as another user it prints
# the apt-get line to run. It builds mirelo and mirelo-batch in build/ (or
# $MIRELO_BUILD) when they are not built yet.
set -euo pipefail
source "$(dirname "$0")/../../scripts/setup.sh"

if [ "${1:-}" != "--in-display" ]; then
  mirelo_install_packages xvfb xauth openbox imagemagick xdotool
  if [ ! -f "$MIRELO_BUILD/build.ninja" ]; then
    cmake -S "$MIRELO_ROOT" -B "$MIRELO_BUILD" -G Ninja -DCMAKE_BUILD_TYPE=Release
  fi
  cmake --build "$MIRELO_BUILD" --parallel "$(nproc)" --target mirelo mirelo-batch
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" --in-display
fi

# From here on, inside the virtual display.
images="$MIRELO_ROOT/docs/ja/images"
mirelo="$MIRELO_BUILD/src/app/mirelo"
batch="$MIRELO_BUILD/tools/batch/mirelo-batch"
scratch=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$scratch"
}
trap cleanup EXIT
mkdir -p "$images"

# The demo clinic in a folder of its own, and a letter to patient 1001 in its
# save folder: the export's letter as mirelo-batch saves it, with a
# destination, a purpose, a letter text and a remark filled in.
cp -r "$MIRELO_ROOT/examples/clinic" "$scratch/clinic"
cd "$scratch/clinic"
today=$(date +%F)
letter="work/mirelo/1001-$(date +%-m%-d).mrl"
mkdir -p work/mirelo
"$batch" --today "$today" --import work/1/1001 --letter-out - |
  iconv -f CP932 -t UTF-8 | tr -d '\r' |
  awk '
    NR == 6 { print "市立みどり中央病院"; next }
    NR == 7 { print "循環器内科"; next }
    NR == 8 { print "主治医先生"; next }
    NR == 10 { print "ご高診のお願い"; next }
    { print }
    $0 == "bun:" {
      print "いつもお世話になっております。"
      print "高血圧症にて当院通院中の方です。"
      print "最近、労作時の息切れと動悸を訴えられ、"
      print "心電図で心房細動を認めました。"
      print "ご多忙のところ恐縮ですが、"
      print "ご高診のほどよろしくお願い申し上げます。"
    }
    $0 == "biko:" { print "紹介状は患者さんにお渡ししております。" }
  ' |
  sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > "$letter"

# Two earlier letters of 1001, moved aside under dated names as a save
# keeps them, and the clinic's phrases beside mirelo.ini.
"$batch" --today "$today" --open "$letter" --letter-out - |
  iconv -f CP932 -t UTF-8 | tr -d '\r' |
  awk 'NR == 6 { print "県立さくら医療センター"; next } NR == 7 { print "皮膚科"; next }
       NR == 9 { print "2025年11月4日"; next } NR == 10 { print "御加療お願い致します"; next } { print }' |
  sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > work/mirelo/1001-114.20251104.mrl
"$batch" --today "$today" --open "$letter" --letter-out - |
  iconv -f CP932 -t UTF-8 | tr -d '\r' |
  awk 'NR == 9 { print "2025年6月12日"; next } { print }' |
  sed 's/$/\r/' | iconv -f UTF-8 -t CP932 > work/mirelo/1001-612.20250612.mrl
printf '%s\r\n' "いつもお世話になっております。" "" \
  "下記の患者様を御紹介申し上げます。" "御高診のほどよろしくお願い申し上げます。" "" \
  "今後ともよろしくお願い申し上げます。" "" "紹介状は患者さんにお渡ししております。" |
  iconv -f UTF-8 -t CP932 > teikei.txt

# The printed page: what 全て印刷 prints, one A4 page.
"$batch" --today "$today" --open "$letter" --pdf "$scratch/page.pdf"
pdftoppm -png -r 60 -singlefile "$scratch/page.pdf" "$images/page"

# A month of letters for the ledger: the demo patients saved on several
# days to two hospitals (the destination and text of the letter above, or
# of a copy to another hospital), and a reply recorded.
other="$scratch/other.mrl"
iconv -f CP932 -t UTF-8 "$letter" | awk 'NR == 6 { print "県立さくら医療センター\r"; next } { print }' |
  iconv -f UTF-8 -t CP932 > "$other"
for day in 03 10 17 24; do
  for number in 1001 1002 1003; do
    from=$letter
    [ "$number$day" = 100210 ] || [ "$number$day" = 100317 ] && from=$other
    "$batch" --today "$(date +%Y-%m)-$day" --number "$number" --reuse "$from" --save >/dev/null 2>&1 || true
  done
done
first=$(ls work/mirelo/1002-*.mrl | head -n 1)
"$batch" --reply "$first" --reply-date "$today" --reply-note "入院加療となりました" >/dev/null 2>&1 || true

# The window, in Japanese as on a clinic's desktop.
export LANG=ja_JP.UTF-8 QT_QPA_PLATFORM=xcb
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1
"$mirelo" >/dev/null 2>&1 &
pids+=($!)
# Its one window so far (xdotool's search by name does not match a Japanese title).
window=$(xdotool search --sync --onlyvisible --class mirelo | head -n 1)
xdotool windowactivate --sync "$window"
sleep 1

# 保存から (its button at 184,8, 57 by 33 pixels), the file typed into the
# dialog's file name.
xdotool mousemove --window "$window" 212 24 click 1
sleep 2
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 20 "$scratch/clinic/$letter"
xdotool key Return
sleep 2
import -frame -window "$window" "$images/window.png"

# 履歴 (its button at 376,640, 53 by 39 pixels): the dialog over the window,
# then its tab 紹介台帳 by Ctrl+Tab.
xdotool mousemove --window "$window" 402 659 click 1
sleep 2
history=$(xdotool getactivewindow)
import -frame -window "$history" "$images/history.png"
xdotool key --clearmodifiers ctrl+Tab
sleep 1
import -frame -window "$history" "$images/ledger.png"
xdotool key Escape
sleep 1

# The phrase menu at the caret of 紹介文面 (Ctrl+T), taken from the screen
# with the window under it, then closed again.
xdotool windowactivate --sync "$window"
xdotool mousemove --window "$window" 300 330 click 1
xdotool key --clearmodifiers End ctrl+t
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
import -window root -crop "620x340+$((X + 8))+$((Y + 240))" +repage "$images/phrases.png"
xdotool key Escape
sleep 1

# 全て印刷 by its key, Ctrl+P: the preview opens beside the window, as large
# as the screen lets it.
xdotool windowactivate --sync "$window"
xdotool key --clearmodifiers ctrl+p
sleep 3
preview=$(xdotool getactivewindow)
if [ "$preview" = "$window" ]; then
  echo "make-pictures: the print preview did not open" >&2
  exit 1
fi
import -frame -window "$preview" "$images/preview.png"

echo "Pictures written to $images:"
ls -l "$images"
