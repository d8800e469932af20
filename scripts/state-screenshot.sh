#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Makes docs/workbench-state.png: the real program under Xvfb and openbox, the Palette
# Workbench opened, the test ROM of tests/data/savestates opened, then ROM > Find Palettes of
# State with the mednafen state that mednafen saved of it, the list of its palettes shown.
#   scripts/state-screenshot.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
command -v import >/dev/null || { scripts/setup.sh; apt-get install -y --no-install-recommends imagemagick; }
[ -x build/release/src/quillo ] || { cmake --preset release >/dev/null; cmake --build --preset release -j"$(nproc)"; }
rom=$root/tests/data/savestates/state-test.sfc
state=$root/tests/data/savestates/mednafen-faust.mc0
# A picture to start with: without one the program asks for one first.
picture=$root/tests/data/images/screenshot/sample-screen.png

QUILLO_XVFB_SCREEN=1366x768x24 tests/run-test.sh --xvfb bash -c '
    set -euo pipefail
    "$0"/build/release/src/quillo "$3" & app=$!
    win=$(xdotool search --sync --name "^Quillo \(Tintwork\)$" | head -n1)
    sleep 1
    xdotool windowactivate --sync "$win" key ctrl+p
    bench=$(xdotool search --sync --name "^Palette Workbench" | head -n1)
    sleep 0.5
    xdotool windowactivate --sync "$bench" key ctrl+shift+o
    xdotool search --sync --name "^Open ROM$" >/dev/null
    sleep 0.5
    xdotool type --delay 5 "$1"
    xdotool key Return sleep 0.8
    xdotool windowactivate --sync "$bench" key ctrl+shift+t
    xdotool search --sync --name "^Find Palettes of State$" >/dev/null
    sleep 0.5
    xdotool type --delay 5 "$2"
    xdotool key Return sleep 0.8
    import -window "$bench" -frame "$0/docs/workbench-state.png"
    kill $app
' "$root" "$rom" "$state" "$picture"
echo "wrote docs/workbench-state.png"
