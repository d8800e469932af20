#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# The real Windows programs under Wine on the X server that run-test.sh --xvfb started (with
# openbox): quillo.exe opens the picture given on its command line, its eyedropper picks a
# known colour of the root window, Ctrl+T puts the window on top (_NET_WM_STATE_ABOVE),
# Ctrl+R adds the picked colour to the row kept in %LOCALAPPDATA%\Quillo, closing the window
# writes kolri.ini in %APPDATA%\Quillo; quillo-palette.exe set saves a ROM whose checksum is
# right. Every file is named outside the ANSI code page, and the tool tells such a name as it
# is, into a pipe and on a console. The custom-colour button opens the Windows colour dialog,
# whose custom colour set there is in kolri.ini after the close; a start-up Open dialog
# cancelled leaves nothing of Quillo's or Qt's in the registry.
#   smoke-test.sh BIN_DIR PICTURE
set -euo pipefail
bin=$1
picture=$2
. "$(dirname "$0")/wine-prefix.sh" smoke
mkdir -p "$tmp/appdata" "$tmp/localappdata"

# The picture under a name that no ANSI code page holds whole, with a space: the program reads
# its arguments from the wide command line (argv would hold "?" for the Japanese letters).
named="$tmp/パレット Ünïcødé.png"
cp "$picture" "$named"
# The program with the profile folders of this test, set inside Wine, which passes none. Each
# word is an argument of its own, so that Wine quotes the name with its space for cmd (quotes
# inside one argument would reach cmd escaped as \", which it does not read).
cd "$bin"
"$wine" cmd /c set "APPDATA=$(winpath "$tmp/appdata")&&" set "LOCALAPPDATA=$(winpath "$tmp/localappdata")&&" \
    '.\quillo.exe' "$(winpath "$named")" >"$tmp/quillo.log" 2>&1 &
quillo_pid=$!
# A picture that cannot be opened is told in a message box before the window shows.
window=$(wait_window 60 --name '^Quillo \(Tintwork\)$') || {
    xdotool search --onlyvisible --name '^Err number' >/dev/null &&
        fail "the picture named on the command line was not opened (a message box tells why)"
    fail "the window did not open"
}
xdotool search --onlyvisible --name '^Err number' >/dev/null &&
    fail "the picture named on the command line was not opened (a message box tells why)"
echo "== window $window is open"
# Mapped is not yet painted and laid out under Wine: a moment more, on a loaded machine too.
sleep 1.5

# Starting Wine painted the root window black; now it gets the colour to pick.
root_color=3A5F9C
root_rgb="#$root_color"
xsetroot -solid "$root_rgb"

echo "== Ctrl+T puts the window on top"
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key --window "$window" --clearmodifiers ctrl+t
for _ in $(seq 1 50); do
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE && break
    sleep 0.1
done
xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_ABOVE || fail "Always On Top did not set _NET_WM_STATE_ABOVE"

echo "== the eyedropper picks the root window's colour"
# The eyedropper button stands at (308, 88), 37 x 33, below the menu bar (about 20 pixels).
xdotool mousemove --window "$window" 326 124 click 1
sleep 0.3
# Far from the window, which is centred: the readouts follow the root window's colour, and
# Add Color to Row takes the current colour while picking goes on (the window keeps the
# keyboard); a press over the window ends picking.
xdotool mousemove 3 3
sleep 1
xdotool key --window "$window" --clearmodifiers ctrl+r
sleep 0.3
xdotool mousemove --window "$window" 150 200 click 1
row=$tmp/localappdata/Quillo/palette-row.txt
for _ in $(seq 1 50); do
    [ -s "$row" ] && break
    sleep 0.1
done
[ -s "$row" ] || fail "Add Color to Row wrote no palette-row.txt in %LOCALAPPDATA%\\Quillo"
# The row file holds colour values, blue green red.
bgr=${root_color:4:2}${root_color:2:2}${root_color:0:2}
grep -qi "^$bgr$" "$row" || fail "the row holds $(tr '\n' ' ' <"$row") instead of the root colour $bgr"

echo "== the custom-colour button opens the Windows colour dialog"
# The button stands at (308, 132), 37 x 33, below the menu bar. The dialog is driven through its
# controls' messages (dialog_driver.exe): red, green and blue typed in, Add to Custom Colors,
# OK; the colour becomes the first custom colour.
window=$(wait_window 5 --name '^Quillo \(Tintwork\)$') || fail "the window is gone"
xdotool mousemove --window "$window" 326 168 click 1
"$wine" ./dialog_driver.exe 58 95 156 >"$tmp/dialog.log" 2>&1 || { cat "$tmp/dialog.log" >&2; fail "the colour dialog did not open"; }
echo "   the dialog: $(tr -d '\r' <"$tmp/dialog.log")"
for _ in $(seq 1 50); do
    [ "$(xdotool search --onlyvisible --classname '^quillo\.exe$' 2>/dev/null | wc -l)" = 1 ] && break
    sleep 0.1
done
[ "$(xdotool search --onlyvisible --classname '^quillo\.exe$' 2>/dev/null | wc -l)" = 1 ] || fail "the colour dialog did not close"

echo "== closing the window writes kolri.ini"
kill -0 "$quillo_pid" 2>/dev/null || { cat "$tmp/quillo.log" >&2; fail "the program ended before its window was closed"; }
# Through the window manager, as a user closes it: the press goes to the active window.
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 1 100); do
    kill -0 "$quillo_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$quillo_pid" 2>/dev/null && fail "the program did not end when its window was closed"
ini=$tmp/appdata/Quillo/kolri.ini
[ -f "$ini" ] || fail "no kolri.ini in %APPDATA%\\Quillo"
grep -q '^\[Settings\]' "$ini" && grep -q '^CustomColors=' "$ini" || fail "kolri.ini holds: $(cat "$ini")"
# Four hex digits a byte, the colour's red, green, blue and fourth byte.
grep -q '^CustomColors="003A005F009C0000' "$ini" || fail "the custom colour set in the dialog is not in kolri.ini: $(cat "$ini")"

echo "== a start-up Open dialog cancelled leaves nothing in the registry"
cd "$bin"
"$wine" cmd /c set "APPDATA=$(winpath "$tmp/appdata")&&" set "LOCALAPPDATA=$(winpath "$tmp/localappdata")&&" \
    '.\quillo.exe' >"$tmp/quillo.log" 2>&1 &
quillo_pid=$!
dialog=$(wait_window 60 --name '^Open Image File$') || fail "no start-up Open dialog"
# Escape, to the dialog once it has the keyboard (again, where a press came too early).
for _ in $(seq 1 10); do
    sleep 1
    xdotool windowactivate --sync "$dialog" 2>/dev/null || true
    xdotool key --clearmodifiers Escape
    wait_window 2 --name '^Quillo \(Tintwork\)$' >/dev/null && break
done
window=$(wait_window 60 --name '^Quillo \(Tintwork\)$') ||
    fail "the window did not open after the Open dialog was cancelled"
sleep 1
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
for _ in $(seq 1 100); do
    kill -0 "$quillo_pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$quillo_pid" 2>/dev/null && fail "the program did not end when its window was closed"
"$wineserver" -w
for key in 'HKCU\Software\QtProject' 'HKCU\Software\Quillo' 'HKCU\Software\quillo'; do
    "$wine" reg query "$key" >/dev/null 2>&1 && fail "the program left $key in the registry: $("$wine" reg query "$key" /s 2>&1 | tr -d '\r')"
done

echo "== quillo-palette.exe set saves a ROM with the right checksum"
game="$tmp/ゲーム Ü.sfc"
out="$tmp/出力 ø.sfc"
python3 - "$game" <<'EOF_PY'
import sys
rom = bytearray(0x40000)
for i in range(len(rom)):
    rom[i] = (i * 7) & 0xFF
h = 0x7FC0
rom[h:h + 21] = b"QUILLO SMOKE TEST    "
rom[h + 0x15] = 0x20  # LoROM, SlowROM
rom[h + 0x16] = 0x00  # ROM only
rom[h + 0x17] = 0x08  # 256 KiB
rom[h + 0x18] = 0x00
rom[h + 0x19] = 0x01
rom[h + 0x1A] = 0x33
rom[h + 0x1B] = 0x00
rom[h + 0x1C:h + 0x20] = b"\xff\xff\x00\x00"
s = sum(rom) & 0xFFFF
rom[h + 0x1C:h + 0x20] = bytes([~s & 0xFF, (~s >> 8) & 0xFF, s & 0xFF, s >> 8])
open(sys.argv[1], "wb").write(rom)
EOF_PY
# The tool needs no variable set: Wine starts it itself, each argument as it is.
"$wine" ./quillo-palette.exe set "$(winpath "$game")" 0x1000 7FFF 001F -o "$(winpath "$out")" >"$tmp/palette.log" 2>&1 || { cat "$tmp/palette.log" >&2; fail "quillo-palette.exe set failed"; }
python3 - "$game" "$out" <<'EOF_PY' || fail "the saved ROM is wrong"
import sys
old, new = open(sys.argv[1], "rb").read(), open(sys.argv[2], "rb").read()
h = 0x7FC0
assert len(new) == len(old), "size changed"
assert new[0x1000:0x1004] == b"\xff\x7f\x1f\x00", "the words were not written: %r" % new[0x1000:0x1004]
changed = [i for i in range(len(old)) if old[i] != new[i] and not (0x1000 <= i < 0x1004 or h + 0x1C <= i < h + 0x20)]
assert not changed, "bytes changed beyond the words and the checksum: %r" % changed[:8]
probe = bytearray(new)
probe[h + 0x1C:h + 0x20] = b"\xff\xff\x00\x00"
s = sum(probe) & 0xFFFF
stored = new[h + 0x1E] | new[h + 0x1F] << 8
complement = new[h + 0x1C] | new[h + 0x1D] << 8
assert stored == s and complement == s ^ 0xFFFF, "checksum %04X/%04X, should be %04X" % (stored, complement, s)
EOF_PY

echo "== quillo-palette.exe tells a name outside the ANSI code page as it is"
missing=$(winpath "$tmp/なし Ü.sfc")
"$wine" ./quillo-palette.exe info "$missing" >"$tmp/palette.log" 2>&1 && fail "info of a missing ROM succeeded"
grep -qF "\"$missing\" cannot be read" "$tmp/palette.log" || fail "into a pipe the tool told: $(cat "$tmp/palette.log")"
# On a console (Wine makes one on a terminal; script gives it one, wide enough for the line)
# the text goes through WriteConsoleW, and Wine's console shows it on the terminal in UTF-8.
WINE=$wine MISSING=$missing script -qec 'stty cols 1000; "$WINE" ./quillo-palette.exe info "$MISSING"' \
    "$tmp/console.log" >/dev/null 2>&1 </dev/null && fail "info of a missing ROM succeeded on a console"
grep -qF "\"$missing\" cannot be read" "$tmp/console.log" || fail "on a console the tool told: $(cat -v "$tmp/console.log")"
# The window's refusal of its command line is read from the wide command line too.
"$wine" ./quillo.exe --frob-パレット >"$tmp/refusal.log" 2>&1 && fail "quillo.exe took an unknown option"
grep -qF "unknown option 'frob-パレット'" "$tmp/refusal.log" || fail "quillo.exe refused with: $(cat "$tmp/refusal.log")"
echo "PASS"
