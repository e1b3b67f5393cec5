#!/usr/bin/env bash
# Renders the program's icon (corvane-view.svg) into the PNG sizes of the hicolor theme, committed
# beside it so that the build needs no SVG renderer. Run after changing the SVG (librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 64 128 256; do
  mkdir -p "hicolor/${size}x${size}"
  rsvg-convert -w "$size" -h "$size" corvane-view.svg -o "hicolor/${size}x${size}/corvane-view.png"
done
