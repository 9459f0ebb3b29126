#!/usr/bin/env bash
# Draws the application icon (a panel with a signal mark) at 256 px with
# ImageMagick and scales it to every size the program carries, then joins
# those sizes into tarnwick.ico for the Windows programs. The results are
# committed, so a build needs no ImageMagick.
set -euo pipefail
cd "$(dirname "$0")"
master=$(mktemp --suffix=.png)
trap 'rm -f "$master"' EXIT
# A thick arc with round ends, drawn as a run of discs (ImageMagick 6 closes
# stroked arcs with a chord).
arc() {  # radius
  awk -v r="$1" 'BEGIN { for (a = 225; a <= 315; a += 1.5) {
      x = 128 + r * cos(a * 3.14159265 / 180); y = 168 + r * sin(a * 3.14159265 / 180);
      printf "circle %.1f,%.1f %.1f,%.1f ", x, y, x + 9, y } }'
}
convert -size 256x256 xc:none \
  -fill '#1f5f8b' -draw 'roundrectangle 16,16 240,240 40,40' \
  -fill '#2d7fb8' -draw 'roundrectangle 16,16 240,150 40,40' \
  -fill '#1f5f8b' -draw 'rectangle 16,110 240,150' \
  -fill white -draw "$(arc 88)" -draw "$(arc 52)" -draw 'circle 128,168 128,186' \
  -fill '#f2b134' -draw 'roundrectangle 96,208 160,226 6,6' \
  "$master"
for size in 16 24 32 48 64 128 256; do
  convert "$master" -filter Lanczos -resize ${size}x${size} -strip "tarnwick-${size}.png"
done
# Windows picks the size it needs from the one file; the 256 px image is
# stored PNG-compressed, as Windows expects at that size.
convert $(for size in 16 24 32 48 64 128 256; do echo "tarnwick-${size}.png"; done) \
  -depth 8 tarnwick.ico
