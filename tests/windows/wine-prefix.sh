# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Sourced by the tests of the real Windows programs: a temporary folder $tmp (named after
# $1) holding a Wine prefix of the test's own and the test's HOME, made here and ended with
# the test, and fail(), winpath() (a Linux path as Wine's Z: drive names it) and wait_window().
wine=${QUILLO_WINE64:-/usr/lib/wine/wine64}
wineserver=${wine%64}server
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillo-$1.XXXXXX")
export WINEPREFIX=$tmp/prefix WINEDEBUG=-all
# Wine's menu entries, icons and file types for what is installed in the prefix
# (winemenubuilder) land in a HOME and XDG folders of the test's own, never the user's.
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
# Linux file names in UTF-8 whatever the caller's locale (none at all, too).
unset LANGUAGE
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# No prompts to install Wine's .NET and HTML engines into the fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Wine's server leaves the folder of its socket in TMPDIR: here, in the test's folder.
export TMPDIR=$tmp/wine-tmp
mkdir -p "$TMPDIR"
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    "$wineserver" -w 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
winpath() { printf 'Z:%s' "${1//\//\\}"; }
# wait_window SECONDS SEARCH...: prints the first visible window that `xdotool search SEARCH`
# finds, once there; fails after SECONDS. (xdotool's own --sync gives up on an X error, as when
# a window goes while it looks.)
wait_window() {
    local deadline=$((SECONDS + $1)) found
    shift
    while [ "$SECONDS" -lt "$deadline" ]; do
        found=$(xdotool search --onlyvisible "$@" 2>/dev/null | head -n1) || true
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.1
    done
    return 1
}
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
