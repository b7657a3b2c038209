#!/usr/bin/env bash
# Draws the program's icons with ImageMagick: the application icon that
# Explorer shows for trellis.exe (dialog/trellis.ico, at 48, 32 and 16 pixels:
# three queues on a blue tile, the lowest one forwarded by an arrow), the
# tick beside a selected product (dialog/tick.ico) and the information sign
# of the progress window (dialog/information.ico), each at 32 and 16 pixels.
set -euo pipefail
cd "$(dirname "$0")/../dialog"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 48x48 xc:none -fill '#1f5fbf' -stroke '#0d3a80' -strokewidth 2 \
  -draw 'roundrectangle 2,2 45,45 8,8' -fill white -stroke none \
  -draw 'roundrectangle 9,10 38,15 2,2' -draw 'roundrectangle 9,21 38,26 2,2' \
  -draw 'roundrectangle 9,32 26,37 2,2' -fill '#f2b705' \
  -draw 'polygon 29,28 40,34.5 29,41' "$work/app48.png"
convert "$work/app48.png" -resize 32x32 "$work/app32.png"
convert "$work/app48.png" -resize 16x16 "$work/app16.png"
convert "$work/app48.png" "$work/app32.png" "$work/app16.png" trellis.ico

convert -size 32x32 xc:none -stroke '#1a7f1a' -strokewidth 4 -fill none \
  -draw 'polyline 5,17 12,25 27,7' "$work/tick32.png"
convert "$work/tick32.png" -resize 16x16 "$work/tick16.png"
convert "$work/tick32.png" "$work/tick16.png" tick.ico

convert -size 32x32 xc:none -fill '#1f5fbf' -stroke '#0d3a80' -strokewidth 1 \
  -draw 'circle 16,16 16,2' -fill white -stroke none \
  -draw 'circle 16,9 16,6.5' -draw 'roundrectangle 13.5,13 18.5,26 1,1' "$work/info32.png"
convert "$work/info32.png" -resize 16x16 "$work/info16.png"
convert "$work/info32.png" "$work/info16.png" information.ico
