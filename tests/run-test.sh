#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Runs one test program with a fresh temporary HOME, XDG_CONFIG_HOME and XDG_STATE_HOME, never the user's own,
# either on Qt's offscreen platform, on a private Xvfb display with the openbox window manager, or
# in a Wayland session of its own: a headless weston with XWayland, whose X11 display the program
# gets, QT_QPA_PLATFORM left for the program to choose.
#   run-test.sh --offscreen|--xvfb|--weston PROGRAM [ARGS...]
set -euo pipefail
mode=$1
shift

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillo-test.XXXXXX")
cleanup() {
    [ -n "${wm_pid:-}" ] && kill "$wm_pid" 2>/dev/null || true
    [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null || true
    [ -n "${weston_pid:-}" ] && kill "$weston_pid" 2>/dev/null || true
    wait 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT

export HOME=$tmp/home
export XDG_CONFIG_HOME=$tmp/config
export XDG_RUNTIME_DIR=$tmp/runtime
export XDG_CACHE_HOME=$tmp/cache
export XDG_STATE_HOME=$tmp/state
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR" "$XDG_CACHE_HOME" "$XDG_STATE_HOME"
chmod 700 "$XDG_RUNTIME_DIR"
# The session the test runs in is the one this script makes, not the caller's.
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
# Tests talk to buses they start themselves.
unset DBUS_SESSION_BUS_ADDRESS
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export QT_QPA_PLATFORMTHEME=
export QT_SCALE_FACTOR=${QT_SCALE_FACTOR:-1}

case "$mode" in
--offscreen)
    unset DISPLAY
    . "$here/offscreen-screen.sh"
    QT_QPA_PLATFORM=$(offscreen_platform "$tmp")
    export QT_QPA_PLATFORM
    ;;
--xvfb)
    export QT_QPA_PLATFORM=xcb
    # Xvfb picks a free display number itself and writes it to the given descriptor.
    exec 3>"$tmp/display"
    # QUILLO_XVFB_SCREEN sets the screen (WIDTHxHEIGHTxDEPTH), QUILLO_XVFB_PANEL the height of a
    # panel along the screen's top that the window manager keeps free, as a desktop's panel.
    Xvfb -displayfd 3 -screen 0 "${QUILLO_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -auth /dev/null >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do
        [ -s "$tmp/display" ] && break
        sleep 0.05
    done
    exec 3>&-
    [ -s "$tmp/display" ] || { echo "Xvfb did not start" >&2; cat "$tmp/xvfb.log" >&2; exit 1; }
    export DISPLAY=:$(head -n1 "$tmp/display")
    # The benchmarks weigh the server's CPU beside their own.
    export QUILLO_XSERVER_PID=$xvfb_pid
    openbox_config=()
    if [ "${QUILLO_XVFB_PANEL:-0}" != 0 ]; then
        cat >"$tmp/openbox.xml" <<EOF_XML
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <margins><top>$QUILLO_XVFB_PANEL</top><bottom>0</bottom><left>0</left><right>0</right></margins>
</openbox_config>
EOF_XML
        openbox_config=(--config-file "$tmp/openbox.xml")
    fi
    openbox --sm-disable "${openbox_config[@]}" >"$tmp/openbox.log" 2>&1 &
    wm_pid=$!
    # Wait until the window manager owns the screen.
    for _ in $(seq 1 100); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        sleep 0.05
    done
    ;;
--weston)
    unset QT_QPA_PLATFORM DISPLAY
    export XDG_SESSION_TYPE=wayland
    export WAYLAND_DISPLAY=quillo-wayland
    # The socket lands in the private XDG_RUNTIME_DIR. Weston takes a free X display number
    # itself, names it in its log, and starts XWayland there on the first X11 connection.
    weston --backend=headless-backend.so --xwayland --socket="$WAYLAND_DISPLAY" --width=1280 --height=1024 \
        --idle-time=0 --log="$tmp/weston.log" >"$tmp/weston.out" 2>&1 &
    weston_pid=$!
    for _ in $(seq 1 100); do
        # The log may not be there yet.
        display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log" 2>/dev/null || true)
        [ -n "$display" ] && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break
        sleep 0.05
    done
    [ -n "${display:-}" ] || { echo "weston did not start with XWayland" >&2; cat "$tmp/weston.log" "$tmp/weston.out" >&2; exit 1; }
    export DISPLAY=$display
    ;;
*)
    echo "usage: $0 --offscreen|--xvfb|--weston PROGRAM [ARGS...]" >&2
    exit 2
    ;;
esac

"$@"
