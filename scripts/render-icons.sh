#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Renders the program's pictures from their SVG drawings into the PNG files that the repo
# carries, so that building Quillo needs no SVG renderer:
#   resources/icons/quillo-N.png   the program's icon at the hicolor theme's sizes
#   resources/icons/quillo.png     the window's own icon, 48 x 48 with 256 colours
#   resources/pick.png, resources/change.png   the two 16 x 16 button pictures
# Needs rsvg-convert (librsvg2-bin) and pngquant; run it again after changing a drawing.
#   render-icons.sh [OUT_DIR]   writes into OUT_DIR (same layout) instead of resources/; the
#                               package test uses it to check that the committed files are current.
set -euo pipefail
res=$(cd "$(dirname "$0")/../resources" && pwd)
out=${1:-$res}
mkdir -p "$out/icons"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# render SVG SIZE OUT: renders, then stores the picture with a palette of at most 256
# colours. The drawings are pixel art with far fewer colours, so nothing is lost.
render() {
    rsvg-convert --width "$2" --height "$2" --keep-aspect-ratio "$1" --output "$tmp/render.png"
    pngquant --force --strip --nofs --speed 1 --output "$3" 256 -- "$tmp/render.png"
}

for size in 16 24 32 48 64 128 256; do
    render "$res/icons/quillo.svg" "$size" "$out/icons/quillo-$size.png"
done
cp "$out/icons/quillo-48.png" "$out/icons/quillo.png"
render "$res/pick.svg" 16 "$out/pick.png"
render "$res/change.svg" 16 "$out/change.png"
