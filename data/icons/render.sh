#!/usr/bin/env bash
# Renders zam-editor.svg into the PNG sizes that desktops look for; the window's picture is the
# 128 px one (src/ui/resources.qrc).
# Needs rsvg-convert (Debian: librsvg2-bin). The PNGs are committed; rerun after changing the SVG.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 32 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" zam-editor.svg -o "zam-editor-$size.png"
done