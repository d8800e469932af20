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

if [ "$1" = "--make-prefix" ]; then
    export WINEPREFIX=$2
    [ -d "$WINEPREFIX" ] && { WINEPREFIX=$WINEPREFIX "${wine%64}server" -k 2>/dev/null || true; }
    rm -rf "$WINEPREFIX"
    mkdir -p "$(dirname "$WINEPREFIX")"
    "$wine" wineboot --init >/dev/null 2>&1
    "${wine%64}server" -w
    [ -f "$WINEPREFIX/system.reg" ] || { echo "Wine made no prefix in $WINEPREFIX" >&2; exit 1; }
    exit 0
fi

export WINEPREFIX=$1
program=$2
shift 2
[ -f "$WINEPREFIX/system.reg" ] || { echo "No Wine prefix in $WINEPREFIX" >&2; exit 1; }

tmp=$(mktemp -d "${TMPDIR:-/tmp}/quillo-wine-test.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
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
exec "$wine" cmd /c "${env_set[@]}" ".\\$(basename "$program")" "$@"
