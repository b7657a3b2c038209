#!/usr/bin/env bash
# Draws the program's two icons with ImageMagick: the tick beside a selected
# product (dialog/tick.ico) and the information sign of the progress window
# (dialog/information.ico), each at 32 and 16 pixels.
set -euo pipefail
cd "$(dirname "$0")/../dialog"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

convert -size 32x32 xc:none -stroke '#1a7f1a' -strokewidth 4 -fill none \
  -draw 'polyline 5,17 12,25 27,7' "$work/tick32.png"
convert "$work/tick32.png" -resize 16x16 "$work/tick16.png"
convert "$work/tick32.png" "$work/tick16.png" tick.ico

convert -size 32x32 xc:none -fill '#1f5fbf' -stroke '#0d3a80' -strokewidth 1 \
  -draw 'circle 16,16 16,2' -fill white -stroke none \
  -draw 'circle 16,9 16,6.5' -draw 'roundrectangle 13.5,13 18.5,26 1,1' "$work/info32.png"
convert "$work/info32.png" -resize 16x16 "$work/info16.png"
convert "$work/info32.png" "$work/info16.png" information.ico
