#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# The real Windows programs under Wine on the X server that run-test.sh --xvfb started (with
# openbox): quillo.exe opens the picture given on its command line, its eyedropper picks a
# known colour of the root window, Ctrl+T puts the window on top (_NET_WM_STATE_ABOVE),
# Ctrl+R adds the picked colour to the row kept in %LOCALAPPDATA%\Quillo, closing the window
# writes kolri.ini in %APPDATA%\Quillo; quillo-palette.exe set saves a ROM whose checksum is
# right.
#   smoke-test.sh BIN_DIR PICTURE
set -euo pipefail
bin=$1
picture=$2
. "$(dirname "$0")/wine-prefix.sh" smoke
mkdir -p "$tmp/appdata" "$tmp/localappdata"

# The program with the profile folders of this test, set inside Wine, which passes none.
cd "$bin"
"$wine" cmd /c "set APPDATA=$(winpath "$tmp/appdata")&& set LOCALAPPDATA=$(winpath "$tmp/localappdata")&& .\\quillo.exe $(winpath "$picture")" \
    >"$tmp/quillo.log" 2>&1 &
quillo_pid=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^Quillo \(Tintwork\)$' | head -n1) ||
    fail "the window did not open"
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

echo "== closing the window writes kolri.ini"
kill -0 "$quillo_pid" 2>/dev/null || { cat "$tmp/quillo.log" >&2; fail "the program ended before its window was closed"; }
window=$(xdotool search --onlyvisible --name '^Quillo \(Tintwork\)$' | head -n1) || fail "the window is gone"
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

echo "== quillo-palette.exe set saves a ROM with the right checksum"
python3 - "$tmp/game.sfc" <<'EOF_PY'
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
"$wine" cmd /c ".\\quillo-palette.exe set $(winpath "$tmp/game.sfc") 0x1000 7FFF 001F -o $(winpath "$tmp/out.sfc")" \
    >"$tmp/palette.log" 2>&1 || { cat "$tmp/palette.log" >&2; fail "quillo-palette.exe set failed"; }
python3 - "$tmp/game.sfc" "$tmp/out.sfc" <<'EOF_PY' || fail "the saved ROM is wrong"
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
echo "PASS"
