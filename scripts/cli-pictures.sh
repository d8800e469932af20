#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Makes docs/preview-after.png and docs/tiles.png, the README's pictures of quillo-palette's
# preview and tiles: the demo ROM (scripts/make-demo-rom.py) with its sky's palette turned to a
# sunset by `set`, the sample screen redrawn from the changed ROM by `preview`, and the ROM's
# hill and brick tiles drawn with their palette by `tiles`.
#   scripts/cli-pictures.sh    (QUILLO_PALETTE=PATH uses another build of the tool)
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${QUILLO_PALETTE:-build/release/src/cli/quillo-palette}
[ -x "$tool" ] || { cmake --preset release >/dev/null; cmake --build --preset release -j"$(nproc)" --target quillo-palette; }
picture=tests/data/images/screenshot/sample-screen.png
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 scripts/make-demo-rom.py >"$work/demo.sfc"
# The sky's 14 bands, from deep blue at the top to orange at the horizon.
"$tool" set "$work/demo.sfc" 0x010202 '#283078' '#383878' '#503870' '#683868' '#804060' '#984858' '#B05050' \
    '#C05848' '#D06840' '#E07838' '#E88830' '#F09830' '#F8A830' '#F8B838' -o "$work/sunset.sfc" >/dev/null
"$tool" preview "$work/demo.sfc" "$work/sunset.sfc" "$picture" -o docs/preview-after.png
"$tool" tiles "$work/sunset.sfc" 0x018000 --bpp 4 --count 64 --columns 16 --palette 0x010220 -o docs/tiles.png
echo "wrote docs/preview-after.png and docs/tiles.png"
