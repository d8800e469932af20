#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# The installer under Wine, in a prefix of its own: a silent install puts the programs and the
# DLLs they need under Program Files, the Start menu entry, the uninstaller in Add/Remove
# Programs and "Open with Quillo" for pictures; the installed quillo-palette.exe runs; the
# silent uninstall takes all of it away again and leaves a file of the user's in the folder.
#   installer-test.sh SETUP.exe
# Exits 77 (skipped) when the installer has not been made (scripts/build-windows.sh makes it).
set -euo pipefail
setup=$1
[ -f "$setup" ] || { echo "no installer at $setup: run scripts/build-windows.sh"; exit 77; }
unset DISPLAY WAYLAND_DISPLAY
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
    platforms/qwindows.dll imageformats/qjpeg.dll imageformats/qgif.dll; do
    [ -f "$folder/$f" ] || fail "$f was not installed"
done
menu=$(find "$WINEPREFIX/drive_c" -ipath '*Start Menu/Programs/Quillo.lnk' | head -n1)
[ -n "$menu" ] || fail "no Start menu entry"
reg "$key" /v UninstallString | grep -q 'uninstall.exe' || fail "no uninstaller in Add/Remove Programs"
reg "$key" /v DisplayVersion | grep -q "$(basename "$setup" | sed 's/^quillo-\(.*\)-win64-setup.exe$/\1/')" ||
    fail "Add/Remove Programs shows another version"
reg "$open_with" | grep -q 'quillo.exe" "%1"' || fail "no Open with Quillo command"
reg 'HKLM\Software\Classes\.png\OpenWithList\quillo.exe' >/dev/null || fail "PNG pictures do not offer Quillo"

echo "== the installed tool runs"
(cd "$folder" && "$wine" cmd /c ".\\quillo-palette.exe --help") >"$tmp/help.txt" 2>&1 || fail "quillo-palette.exe --help failed"
grep -q 'Usage: quillo-palette' "$tmp/help.txt" || fail "quillo-palette.exe printed: $(cat "$tmp/help.txt")"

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
