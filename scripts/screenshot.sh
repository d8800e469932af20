#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Makes docs/screenshot.png: Quillo's real window under Xvfb and openbox, started as a user
# starts it, with a test picture chosen in the start-up Open dialog and zoomed in twice.
#   scripts/screenshot.sh [PICTURE]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
picture=$(realpath "${1:-tests/data/images/screenshot/sample-screen.png}")
command -v import >/dev/null || { scripts/setup.sh; apt-get install -y --no-install-recommends imagemagick; }
[ -x build/release/src/quillo ] || { cmake --preset release >/dev/null; cmake --build --preset release -j"$(nproc)"; }

tests/run-test.sh --xvfb bash -c '
    set -euo pipefail
    "$0"/build/release/src/quillo & app=$!
    # The Open dialog comes first: type the path and press Return.
    xdotool search --sync --name "^Open Image File$" >/dev/null
    sleep 0.5
    xdotool type --delay 5 "$1"
    xdotool key Return
    win=$(xdotool search --sync --name "^Quillo \(Tintwork\)$" | head -n1)
    sleep 0.5
    # Two zoom-ins near the picture'"'"'s top-left.
    xdotool mousemove --window "$win" 40 60 click 1 sleep 0.3 click 1 sleep 0.3
    xdotool mousemove 5 5
    sleep 0.5
    import -window "$(xdotool getactivewindow)" -frame "$0/docs/screenshot.png" 2>/dev/null ||
        import -window "$win" "$0/docs/screenshot.png"
    kill $app
' "$root" "$picture"
echo "wrote docs/screenshot.png"
