#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# The program as a user runs it, under Xvfb and openbox (run through run-test.sh --xvfb, which
# gives it a fresh, empty XDG_CONFIG_HOME): a picture chosen in the start-up Open dialog, the
# colour dialog opened and cancelled, then the program left. Left with File > Exit, the
# configuration folder holds nothing at all; left by closing the window, only quillo/kolri.ini.
# Qt's own dialogs would keep their state there in QtProject.conf.
#   config-folder-test.sh QUILLO PICTURE
set -euo pipefail
quillo=$1
picture=$2
config=$XDG_CONFIG_HOME

fail() {
    echo "FAILED: $*" >&2
    exit 1
}

# Waits for a visible window with exactly this name, for 20 seconds at most, and gives it the
# focus; prints its id. A search that meets a window as it goes away fails with an X error
# (BadWindow), so this searches again until it finds one.
window_named() {
    local id=
    for _ in $(seq 1 200); do
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1) || true
        if [ -n "$id" ] && xdotool windowactivate --sync "$id" 2>/dev/null; then
            echo "$id"
            return
        fi
        sleep 0.1
    done
    return 1
}

# Waits for the program to end by itself, for 10 seconds at most.
wait_for_end() {
    for _ in $(seq 1 200); do
        kill -0 "$app" 2>/dev/null || { wait "$app"; return; }
        sleep 0.05
    done
    kill "$app"
    fail "the program did not end"
}

# One session, left with "exit" or "close".
session() {
    "$quillo" &
    app=$!
    window_named "Open Image File" >/dev/null || fail "no Open dialog"
    sleep 0.3
    xdotool type --delay 5 "$picture"
    xdotool key Return
    win=$(window_named "Quillo \(Tintwork\)") || fail "no main window"
    sleep 0.5
    if xdotool search --onlyvisible --name "^Err number" >/dev/null 2>&1; then
        fail "the picture did not load"
    fi
    # cmdChange stands at 308, 132 (37 x 33) of the client area, under the menu bar; the
    # client area is 263 pixels high. Those are logical pixels; xdotool counts device pixels,
    # QT_SCALE_FACTOR (a whole number here) of them to a logical one.
    eval "$(xdotool getwindowgeometry --shell "$win")"
    scale=${QT_SCALE_FACTOR:-1}
    xdotool mousemove --window "$win" $(((308 + 18) * scale)) $((HEIGHT - (263 - 132 - 16) * scale)) click 1
    window_named "Select Color" >/dev/null || fail "no colour dialog"
    sleep 0.3
    xdotool key Escape
    sleep 0.3
    xdotool windowactivate --sync "$win"
    case $1 in
    exit) xdotool key --delay 100 alt+f x ;;
    close) xdotool key alt+F4 ;;
    esac
    wait_for_end || fail "the program ended with status $?"
}

# What the configuration folder holds, one path a line, relative to it.
held() {
    (cd "$config" && find . -mindepth 1 | sort)
}

[ -z "$(held)" ] || fail "the configuration folder is not empty at the start"
session exit
[ -z "$(held)" ] || fail "after File > Exit the configuration folder holds: $(held)"
session close
[ "$(held)" = "$(printf './quillo\n./quillo/kolri.ini')" ] ||
    fail "after closing the window the configuration folder holds: $(held)"
echo "the configuration folder held nothing after Exit and only quillo/kolri.ini after closing"
