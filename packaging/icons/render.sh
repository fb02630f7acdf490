#!/usr/bin/env bash
# Renders packaging/mirelo.svg into the sizes the program compiles in for its
# windows (16, 32, 48 and 64 pixels; X asks a window for each size of its
# icon) as mirelo-N.rgba: the pixels uncompressed, 4 bytes each (R G B A),
# rows from the top, which the program shows without a decoder. Run it after
# the SVG changed; needs ImageMagick (Debian: imagemagick).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
for size in 16 32 48 64; do
  convert -background none -density 300 "$here/../mirelo.svg" -resize "${size}x${size}" -depth 8 "rgba:$here/mirelo-$size.rgba"
done
