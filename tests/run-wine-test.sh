#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Runs one Windows test program under Wine, with fresh temporary %APPDATA%, %LOCALAPPDATA%,
# %USERPROFILE% and %TEMP%, never the user's own, on Qt's offscreen platform, in the Wine
# prefix of the build folder:
#   run-wine-test.sh --make-prefix PREFIX          makes the prefix anew (once per test run)
#   run-wine-test.sh PREFIX PROGRAM.exe [ARGS...]  runs the program in it
# What Wine needs that a Linux program does not: Wine hands the program none of the caller's
# QT_* variables and sets HOME and the profile folders itself, so they are set inside, by
# Wine's cmd; the program is called as .\name.exe from its own folder, since cmd takes a bare
# name that starts like one of its builtins (color_...) for the builtin.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wine=${QUILLO_WINE64:-/usr/lib/wine/wine64}
export WINEDEBUG=-all
# No prompts to install Wine's .NET and HTML engines into a fresh prefix.
export WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
# Wine names Linux files in the locale's character set, and the prefix takes its Windows
# locale from it: UTF-8 and the same for every test, whatever the caller's (none at all, too).
unset LANGUAGE
export LANG=C.UTF-8 LC_ALL=C.UTF-8

# A HOME and XDG folders of the run's own: Wine puts menu entries, icons and file types for
# what it installs there (winemenubuilder), never into the user's.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillo-wine-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/config XDG_DATA_HOME=$tmp/data XDG_CACHE_HOME=$tmp/cache
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"

# Wine's server keeps its socket in a folder it makes in TMPDIR, and leaves that folder when
# it ends; every program of one prefix finds the server there, so the prefix's TMPDIR is one
# folder beside the prefix, made anew with it.
wine_tmpdir() { printf '%s.tmp' "$1"; }

if [ "$1" = "--make-prefix" ]; then
    export WINEPREFIX=$2 TMPDIR
    TMPDIR=$(wine_tmpdir "$WINEPREFIX")
    [ -d "$WINEPREFIX" ] && { "${wine%64}server" -k 2>/dev/null || true; "${wine%64}server" -w 2>/dev/null || true; }
    rm -rf "$WINEPREFIX" "$TMPDIR"
    mkdir -p "$(dirname "$WINEPREFIX")" "$TMPDIR"
    "$wine" wineboot --init >/dev/null 2>&1
    "${wine%64}server" -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "Wine made no prefix in $WINEPREFIX" >&2; exit 1; }
    exit 0
fi

export WINEPREFIX=$1 TMPDIR
TMPDIR=$(wine_tmpdir "$WINEPREFIX")
program=$2
shift 2
[ -f "$WINEPREFIX/system.reg" ] || { echo "No Wine prefix in $WINEPREFIX" >&2; exit 1; }
mkdir -p "$tmp/appdata" "$tmp/localappdata" "$tmp/profile" "$tmp/temp"

# Z: is the Linux root in every Wine prefix.
winpath() { printf 'Z:%s' "${1//\//\\}"; }

# The arguments reach cmd as Wine quotes them, each a word of Wine's own command line (one
# with a blank in double quotes); cmd would still read these characters itself.
for a in "$@"; do
    case "$a" in *'"'* | *'%'* | *'&'* | *'|'* | *'<'* | *'>'* | *'^'*)
        echo "run-wine-test.sh: the argument $a cannot be handed through cmd" >&2
        exit 2
        ;;
    esac
done

cd "$(dirname "$program")"
. "$here/offscreen-screen.sh"
# Qt's own style, as on Linux: the tests pin the program's behaviour, not the look of the
# native one, which needs the windows platform.
# Each "set NAME=VALUE&&" is two words, so that no quote is around it: quotes inside one word
# would reach cmd escaped as \", which it does not read, and a blank before && would end up
# in the value.
env_set=()
for variable in "QT_QPA_PLATFORM=$(offscreen_platform "$tmp")" QT_STYLE_OVERRIDE=Fusion \
    "QT_SCALE_FACTOR=${QT_SCALE_FACTOR:-1}" "APPDATA=$(winpath "$tmp/appdata")" \
    "LOCALAPPDATA=$(winpath "$tmp/localappdata")" "USERPROFILE=$(winpath "$tmp/profile")" \
    "TEMP=$(winpath "$tmp/temp")" "TMP=$(winpath "$tmp/temp")"; do
    env_set+=(set "$variable&&")
done
# Not exec: the EXIT trap removes the temporary folders once the program has ended.
run() {
    status=0
    "$wine" cmd /c "${env_set[@]}" ".\\$(basename "$program")" "$@" || status=$?
}
run "$@"
# Now and then, with many Wine programs starting at once, cmd fails to find a program that is
# there, and says so with its "not recognised" status (9009, seen as 49): that run never
# started, so it is started once more.
if [ "$status" = 49 ] && [ -f "$(basename "$program")" ]; then
    echo "run-wine-test.sh: cmd did not find $(basename "$program"), which is there: once more" >&2
    sleep 1
    run "$@"
fi
exit "$status"
