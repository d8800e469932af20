#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Makes docs/workbench.png, docs/workbench-rom.png, docs/workbench-palette.png and
# docs/workbench-wide.png: the real program on a 1366 x 768 screen under Xvfb and openbox, the
# sample screen opened, four sky colours picked with the eyedropper and added to the row with
# Ctrl+R, the Palette Workbench beside the main window; a demo ROM (scripts/make-demo-rom.py)
# opened, its palette found and one colour edited; then the workbench made as large as the
# screen.
#   scripts/workbench-screenshots.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
picture=$(realpath tests/data/images/screenshot/sample-screen.png)
command -v import >/dev/null || { scripts/setup.sh; apt-get install -y --no-install-recommends imagemagick; }
[ -x build/release/src/quillo ] || { cmake --preset release >/dev/null; cmake --build --preset release -j"$(nproc)"; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 scripts/make-demo-rom.py >"$work/demo.sfc"

QUILLO_XVFB_SCREEN=1366x768x24 tests/run-test.sh --xvfb bash -c '
    set -euo pipefail
    "$0"/build/release/src/quillo "$1" & app=$!
    win=$(xdotool search --sync --name "^Quillo \(Tintwork\)$" | head -n1)
    sleep 1
    # The workbench, beside the main window.
    xdotool windowactivate --sync "$win" key ctrl+p
    bench=$(xdotool search --sync --name "^Palette Workbench" | head -n1)
    sleep 0.5
    # Four bands of the sky, each picked with the eyedropper and added to the row. The window
    # coordinates are the client area'"'"'s, below a menu bar of about 25 pixels.
    for y in 35 60 85 110; do
        xdotool windowactivate --sync "$win"
        xdotool mousemove --window "$win" 326 129 click 1 sleep 0.3
        xdotool mousemove --window "$win" 12 "$y" sleep 0.3 mousemove --window "$win" 10 "$y" sleep 0.3 click 1 sleep 0.3
        xdotool key ctrl+r sleep 0.3
    done
    # The pointer over the last pick for the magnifier, picking again.
    xdotool mousemove --window "$win" 326 129 click 1 sleep 0.3 mousemove --window "$win" 60 100 sleep 0.6
    import -window root "$0/docs/workbench.png"
    xdotool key Escape sleep 0.3
    # The demo ROM, its palette found, a colour of it edited by its green channel.
    xdotool windowactivate --sync "$bench" key ctrl+shift+o
    xdotool search --sync --name "^Open ROM$" >/dev/null
    sleep 0.5
    xdotool type --delay 5 "$2"
    xdotool key Return sleep 0.8
    xdotool windowactivate --sync "$bench" key ctrl+f sleep 0.8
    import -window "$bench" -frame "$0/docs/workbench-rom.png"
    # On to the best hit'"'"'s palette, two words to the right, two levels more green.
    xdotool key ctrl+Tab sleep 0.5 key Right Right sleep 0.3 key alt+g Up Up Return sleep 0.5
    import -window "$bench" -frame "$0/docs/workbench-palette.png"
    # Made as large as the screen: the row beside the other sections, the palette in sight.
    xdotool windowsize --sync "$bench" 1366 700 windowmove --sync "$bench" 0 22 sleep 0.8
    import -window root "$0/docs/workbench-wide.png"
    kill $app
' "$root" "$picture" "$work/demo.sfc"
echo "wrote docs/workbench.png, docs/workbench-rom.png, docs/workbench-palette.png and docs/workbench-wide.png"
