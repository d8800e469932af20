#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# The installer under Wine, in a prefix of its own: a silent install puts the programs and the
# DLLs they need under Program Files, the Start menu entry in the all-users Start menu, the
# uninstaller in Add/Remove Programs and "Open with Quillo" for pictures; the installed
# quillo-palette.exe runs; while quillo.exe runs, neither a new install nor the uninstall goes
# on; the silent uninstall takes all of it away again and leaves a file of the user's in the
# folder. Wine's menu entries for it land in the test's own HOME (wine-prefix.sh).
#   installer-test.sh SETUP.exe
# Exits 77 (skipped) when the installer has not been made (scripts/build-windows.sh makes it).
set -euo pipefail
setup=$1
[ -f "$setup" ] || { echo "no installer at $setup: run scripts/build-windows.sh"; exit 77; }
unset WAYLAND_DISPLAY
. "$(dirname "$0")/wine-prefix.sh" setup
folder="$WINEPREFIX/drive_c/Program Files/Quillo"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quillo'
open_with='HKLM\Software\Classes\Applications\quillo.exe\shell\open\command'
reg() { "$wine" reg query "$@" 2>/dev/null | tr -d '\r'; }

echo "== silent install"
cp "$setup" "$tmp/setup.exe"
(cd "$tmp" && "$wine" cmd /c ".\\setup.exe /S") >/dev/null 2>&1 || fail "the installer failed"
"$wineserver" -w
for f in quillo.exe quillo-palette.exe uninstall.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll \
    plugins/platforms/qwindows.dll plugins/imageformats/qjpeg.dll plugins/imageformats/qgif.dll; do
    [ -f "$folder/$f" ] || fail "$f was not installed"
done
# The all-users Start menu (CSIDL_COMMON_PROGRAMS), not the installing account's own.
all_users_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
menus=$(find "$WINEPREFIX/drive_c" -ipath '*Start Menu/Programs/Quillo.lnk')
[ "$menus" = "$all_users_menu/Quillo.lnk" ] || fail "the Start menu entry is not (only) in the all-users menu: ${menus:-none}"
reg "$key" /v UninstallString | grep -q 'uninstall.exe' || fail "no uninstaller in Add/Remove Programs"
reg "$key" /v DisplayVersion | grep -q "$(basename "$setup" | sed 's/^quillo-\(.*\)-win64-setup.exe$/\1/')" ||
    fail "Add/Remove Programs shows another version"
reg "$open_with" | grep -q 'quillo.exe" "%1"' || fail "no Open with Quillo command"
reg 'HKLM\Software\Classes\.png\OpenWithList\quillo.exe' >/dev/null || fail "PNG pictures do not offer Quillo"

echo "== the installed tool runs"
(cd "$folder" && "$wine" cmd /c ".\\quillo-palette.exe --help") >"$tmp/help.txt" 2>&1 || fail "quillo-palette.exe --help failed"
grep -q 'Usage: quillo-palette' "$tmp/help.txt" || fail "quillo-palette.exe printed: $(cat "$tmp/help.txt")"

echo "== while quillo.exe runs, neither install nor uninstall goes on"
(cd "$folder" && exec "$wine" ./quillo.exe) >"$tmp/quillo.log" 2>&1 &
quillo_pid=$!
# Its first window (the Open dialog) shows once the QApplication, and with it the mutex, is made.
wait_window 60 --classname '^quillo\.exe$' >/dev/null || {
    cat "$tmp/quillo.log" >&2
    fail "quillo.exe showed no window"
}
before=$(sha256sum <"$folder/quillo.exe")
status=0
(cd "$tmp" && "$wine" cmd /c ".\\setup.exe /S") >/dev/null 2>&1 || status=$?
[ "$status" != 0 ] || fail "a silent install over the running program succeeded"
# _?= runs the uninstaller in place, not from a copy of itself, so that its end is seen here.
status=0
(cd "$folder" && "$wine" cmd /c ".\\uninstall.exe /S _?=C:\\Program Files\\Quillo") >/dev/null 2>&1 || status=$?
[ "$status" != 0 ] || fail "a silent uninstall while the program ran succeeded"
[ -f "$folder/quillo.exe" ] && [ -f "$folder/uninstall.exe" ] || fail "the uninstaller removed the running program's files"
[ "$(sha256sum <"$folder/quillo.exe")" = "$before" ] || fail "the running program's file was replaced"
reg "$key" >/dev/null || fail "the uninstaller left Add/Remove Programs while the program ran"
"$wine" taskkill /f /im quillo.exe >/dev/null 2>&1 || true
for _ in $(seq 1 100); do
    kill -0 "$quillo_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$quillo_pid" 2>/dev/null && fail "quillo.exe did not end"

echo "== silent uninstall"
echo "mine" >"$folder/notes.txt"
(cd "$folder" && "$wine" cmd /c ".\\uninstall.exe /S") >/dev/null 2>&1 || fail "the uninstaller failed"
# The uninstaller copies itself away and goes on from there.
"$wineserver" -w
[ -f "$folder/notes.txt" ] || fail "the uninstaller removed a file of the user's"
left=$(cd "$folder" && find . -mindepth 1 ! -name notes.txt | head -n5)
[ -z "$left" ] || fail "the uninstaller left: $left"
[ -z "$(find "$WINEPREFIX/drive_c" -ipath '*Start Menu/Programs/Quillo.lnk')" ] || fail "the Start menu entry stayed"
reg "$key" >/dev/null && fail "the uninstaller stayed in Add/Remove Programs"
reg 'HKLM\Software\Classes\Applications\quillo.exe' >/dev/null && fail "Open with Quillo stayed"
echo "PASS"
