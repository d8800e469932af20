#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Runs one test program with a fresh temporary HOME, XDG_CONFIG_HOME, XDG_STATE_HOME and TMPDIR, never the user's own,
# either on Qt's offscreen platform, on a private Xvfb display with the openbox window manager, or
# in a Wayland session of its own: a headless weston with XWayland, whose X11 display the program
# gets, QT_QPA_PLATFORM left for the program to choose.
#   run-test.sh --offscreen|--xvfb|--weston PROGRAM [ARGS...]
# QUILLO_TEST_TIME_FACTOR (a positive number, 1 unless set) stretches every deadline here and in
# the tests' waits, for machines slower than a loaded build machine (valgrind, emulation).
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
# The test's temporary files too, whatever makes them (Qt, the tools a test runs), go with the
# folder: also a file Qt cannot name to remove it. Open as /tmp is, for the tests that do file
# work as another user. A short name: a socket's path in it has at most 107 bytes.
export TMPDIR=$tmp/t
mkdir -p "$TMPDIR"
chmod 711 "$tmp"
chmod 1777 "$TMPDIR"
# The session the test runs in is the one this script makes, not the caller's.
unset WAYLAND_DISPLAY XDG_SESSION_TYPE
# Tests talk to buses they start themselves.
unset DBUS_SESSION_BUS_ADDRESS
export LC_ALL=C.UTF-8
here=$(cd "$(dirname "$0")" && pwd)
# intercept_tls_get_addr=0: the sanitizer runtime of GCC 12 (up to 13) records each dynamic TLS
# block through __tls_get_addr and, when a block starts 16 bytes into a page, takes the two words
# before it for the header that glibc before 2.25 put there, and reads the block's bounds from
# them. Since 2.25 glibc puts no header there and takes the block from malloc, so one small block
# in 128 lands on that offset by chance (libjpeg's, from Qt's JPEG plugin, for instance), and the
# leak check at exit then reads wild bounds and dies ("Tracer caught signal 11") after every test
# passed. Those malloc'd blocks are ordinary heap that the leak check still follows; the option
# only stops the runtime recording them as extra roots. Leak checking stays on.
export LSAN_OPTIONS="suppressions=$here/lsan.supp:print_suppressions=0:intercept_tls_get_addr=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
export QT_QPA_PLATFORMTHEME=
export QT_SCALE_FACTOR=${QT_SCALE_FACTOR:-1}
export QUILLO_TEST_TIME_FACTOR=${QUILLO_TEST_TIME_FACTOR:-1}

# waitFor WHAT SECONDS PID COMMAND...: runs COMMAND until it succeeds. Fails, telling WHAT and
# showing the session's logs, once process PID has ended or SECONDS (stretched by the factor) have
# passed. A long deadline costs nothing: the wait ends as soon as COMMAND succeeds.
waitFor() {
    local what=$1 seconds=$2 pid=$3
    shift 3
    local deadline=$((SECONDS + $(awk -v s="$seconds" -v f="$QUILLO_TEST_TIME_FACTOR" 'BEGIN { printf "%d", s * f + 0.999 }')))
    until "$@"; do
        if ! kill -0 "$pid" 2>/dev/null; then
            echo "$what: it ended before it was ready" >&2
        elif [ "$SECONDS" -ge "$deadline" ]; then
            echo "$what: not ready within the deadline" >&2
        else
            sleep 0.02
            continue
        fi
        tail -n +1 "$tmp"/*.log "$tmp"/*.out >&2 2>/dev/null || true
        exit 1
    done
}

case "$mode" in
--offscreen)
    unset DISPLAY
    . "$here/offscreen-screen.sh"
    QT_QPA_PLATFORM=$(offscreen_platform "$tmp")
    export QT_QPA_PLATFORM
    ;;
--xvfb)
    export QT_QPA_PLATFORM=xcb
    # Xvfb picks a free display number itself and writes it, with a newline, to the given
    # descriptor once it takes connections. Without -noreset the server resets whenever its last
    # client leaves, and drops a client still connecting then: the window manager, when a
    # short-lived client came and went just before it.
    exec 3>"$tmp/display"
    # QUILLO_XVFB_SCREEN sets the screen (WIDTHxHEIGHTxDEPTH), QUILLO_XVFB_PANEL the height of a
    # panel along the screen's top that the window manager keeps free, as a desktop's panel.
    Xvfb -displayfd 3 -noreset -screen 0 "${QUILLO_XVFB_SCREEN:-1280x1024x24}" -nolisten tcp -auth /dev/null \
        >"$tmp/xvfb.log" 2>&1 &
    xvfb_pid=$!
    exec 3>&-
    displayWritten() { [ -s "$tmp/display" ] && [ -z "$(tail -c 1 "$tmp/display")" ]; }
    waitFor "Xvfb" 60 "$xvfb_pid" displayWritten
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
    # Openbox runs the --startup command once it manages the screen, just before it handles its
    # first event: a window mapped from then on is placed and activated. (It names itself on the
    # root window earlier, while still starting, when it would neither place nor activate a
    # window it finds.)
    openbox --sm-disable "${openbox_config[@]}" --startup "touch $(printf '%q' "$tmp/wm-ready")" \
        >"$tmp/openbox.log" 2>&1 &
    wm_pid=$!
    waitFor "openbox" 60 "$wm_pid" test -e "$tmp/wm-ready"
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
    westonReady() {
        # The log may not be there yet.
        display=$(sed -n 's/.*xserver listening on display \(:[0-9]*\).*/\1/p' "$tmp/weston.log" 2>/dev/null || true)
        [ -n "$display" ] && [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ]
    }
    waitFor "weston with XWayland" 60 "$weston_pid" westonReady
    export DISPLAY=$display
    ;;
*)
    echo "usage: $0 --offscreen|--xvfb|--weston PROGRAM [ARGS...]" >&2
    exit 2
    ;;
esac

"$@"
