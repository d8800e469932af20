# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Sourced by the tests of the real Windows programs: a temporary folder $tmp (named after
# $1) holding a Wine prefix of the test's own, made here and ended with the test, and fail()
# and winpath() (a Linux path as Wine's Z: drive names it).
wine=${QUILLO_WINE64:-/usr/lib/wine/wine64}
wineserver=${wine%64}server
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillo-$1.XXXXXX")
export WINEPREFIX=$tmp/prefix WINEDEBUG=-all
# No prompts to install Wine's .NET and HTML engines into the fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
winpath() { printf 'Z:%s' "${1//\//\\}"; }
"$wine" wineboot --init >/dev/null 2>&1
"$wineserver" -w
