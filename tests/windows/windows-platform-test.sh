#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Runs one Windows test program under Wine on Qt's windows platform with its native style (not
# the offscreen platform and Fusion of run-wine-test.sh), on the X server that run-test.sh
# --xvfb started, in a Wine prefix of its own, with temporary %APPDATA%, %LOCALAPPDATA%,
# %USERPROFILE% and %TEMP%:
#   windows-platform-test.sh PROGRAM.exe [ARGS...]
set -euo pipefail
program=$1
shift
. "$(dirname "$0")/wine-prefix.sh" windows-platform
for folder in appdata localappdata profile temp; do
    mkdir -p "$tmp/$folder"
done
# Windows' own frames, drawn by Wine, not the window manager's: the frame Qt measures through
# the system (its borders and caption) is then the one on the screen, as on Windows.
"$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Decorated /d N /f >/dev/null 2>&1
"$wineserver" -w
# Starting Wine moved the pointer to the screen's centre: out of the windows' way.
xdotool mousemove 0 0 2>/dev/null || true
cd "$(dirname "$program")"
env_set=()
for variable in "APPDATA=$(winpath "$tmp/appdata")" "LOCALAPPDATA=$(winpath "$tmp/localappdata")" \
    "USERPROFILE=$(winpath "$tmp/profile")" "TEMP=$(winpath "$tmp/temp")" "TMP=$(winpath "$tmp/temp")"; do
    env_set+=(set "$variable&&")
done
status=0
"$wine" cmd /c "${env_set[@]}" ".\\$(basename "$program")" "$@" || status=$?
exit "$status"
