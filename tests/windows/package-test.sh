#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# The downloads that scripts/build-windows.sh makes, as a user gets them: the zip holds the
# programs and DLLs stripped, the plugins where Qt finds them, the GPL's text, the notices of
# every bundled library and a plain-text README, and nothing for Linux; the installer carries
# a version resource; and the unpacked tool, under Wine, reads every kind of picture (those of
# Qt's plugins too: it makes no QCoreApplication, so only where Qt's prefix puts them).
#   package-test.sh ZIP SETUP.exe PICTURES_DIR
# Exits 77 (skipped) when the packages have not been made.
set -euo pipefail
zip=$1
setup=$2
pictures=$3
[ -f "$zip" ] && [ -f "$setup" ] || { echo "no packages at $zip: run scripts/build-windows.sh"; exit 77; }
unset DISPLAY WAYLAND_DISPLAY
. "$(dirname "$0")/wine-prefix.sh" package
name=$(basename "$zip" .zip)

echo "== what the zip holds"
unzip -q "$zip" -d "$tmp/unpacked"
folder=$tmp/unpacked/$name
[ -d "$folder" ] || fail "the zip holds no folder $name"
for f in quillo.exe quillo-palette.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll libstdc++-6.dll libgcc_s_seh-1.dll \
    libwinpthread-1.dll plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll \
    plugins/imageformats/qjpeg.dll plugins/imageformats/qgif.dll plugins/imageformats/qico.dll \
    COPYING.txt THIRD-PARTY-NOTICES.txt README.txt; do
    [ -f "$folder/$f" ] || fail "the zip has no $f"
done
linux=$(cd "$folder" && find . -path ./share -o -name '*.desktop' -o -name '*.svg' -o -name '*.md' -o -name '*.so*' | head -n5)
[ -z "$linux" ] || fail "the zip holds files for Linux: $linux"
# Stripped: stripping once more takes nothing away.
while IFS= read -r -d '' binary; do
    x86_64-w64-mingw32-objdump -h "$binary" | grep -q ' \.debug_' && fail "${binary#"$folder/"} keeps its debugging sections"
    cp "$binary" "$tmp/probe"
    x86_64-w64-mingw32-strip --strip-unneeded "$tmp/probe"
    [ "$(stat -c %s "$tmp/probe")" = "$(stat -c %s "$binary")" ] || fail "${binary#"$folder/"} is not stripped"
done < <(find "$folder" -type f \( -name '*.exe' -o -name '*.dll' \) -print0)
rm -f "$tmp/probe"

echo "== the texts"
text() { sed '1s/^\xEF\xBB\xBF//' "$folder/$1" | tr -d '\r'; }
# Notepad and the installer's licence page read them as UTF-8 by the mark, with Windows line ends.
for f in COPYING.txt THIRD-PARTY-NOTICES.txt README.txt; do
    [ "$(head -c 3 "$folder/$f" | od -An -tx1 | tr -d ' ')" = efbbbf ] || fail "$f does not begin with the UTF-8 mark"
    grep -qv $'\r$' "$folder/$f" && fail "$f has lines without Windows line ends"
done
copying=$(text COPYING.txt)
grep -q 'GNU GENERAL PUBLIC LICENSE' <<<"${copying:0:200}" && grep -q 'Version 3, 29 June 2007' <<<"${copying:0:200}" ||
    fail "COPYING.txt is not version 3 of the GPL"
notices=$(text THIRD-PARTY-NOTICES.txt)
for library in 'Qt 6' 'GNU LESSER GENERAL PUBLIC LICENSE' 'Freetype' 'HarfBuzz' 'LibPNG' 'LibJPEG-turbo' \
    'PCRE2' 'Data Compression Library (zlib)' 'Double-Conversion\|Decimal-Binary Conversion' 'MD4C' \
    'GCC RUNTIME LIBRARY EXCEPTION' 'winpthreads' 'MinGW-w64 runtime'; do
    grep -qi -- "$library" <<<"$notices" || fail "THIRD-PARTY-NOTICES.txt does not name $library"
done
# Each DLL of the zip has its notice.
for dll in $(cd "$folder" && find . -name '*.dll' -printf '%f\n' | sort -u); do
    case "$dll" in
    q*.dll) grep -q 'plugins' <<<"$notices" || fail "the notices do not cover the plugin $dll" ;;
    *) grep -qF "$dll" <<<"$notices" || fail "THIRD-PARTY-NOTICES.txt does not name $dll" ;;
    esac
done
readme=$(text README.txt)
grep -Eq '^(#|```)|\]\(' <<<"$readme" && fail "README.txt is Markdown"
grep -q 'kolri.ini' <<<"$readme" && grep -q 'THIRD-PARTY-NOTICES.txt' <<<"$readme" || fail "README.txt tells neither where the files are nor the licences"

echo "== the installer's version resource"
python3 - "$setup" "$(sed 's/^quillo-\(.*\)-win64$/\1/' <<<"$name")" <<'EOF_PY' || fail "setup.exe has no version resource of its version"
import sys
data = open(sys.argv[1], "rb").read()
version = sys.argv[2]
for key in ("ProductName", "FileVersion", "ProductVersion", "FileDescription"):
    k = key.encode("utf-16-le") + b"\0\0"
    at = data.find(k)
    assert at >= 0, key + " is missing"
    # The value follows, aligned to four bytes.
    value = data[at + len(k):at + len(k) + 200].lstrip(b"\0").decode("utf-16-le", "replace").split("\0")[0]
    print(key, "=", value)
    if key.endswith("Version"):
        assert value == version, key + " is " + value
assert b"\xbd\x04\xef\xfe" in data, "no VS_FIXEDFILEINFO"
EOF_PY

echo "== the unpacked tool reads every kind of picture"
rom=$tmp/game.sfc
head -c 262144 /dev/zero >"$rom"
# A PCX of 8 bits on one plane, with its palette, as the program's own decoder reads it.
python3 - "$tmp/shot.pcx" <<'EOF_PY'
import struct, sys
w, h = 8, 4
header = struct.pack("<BBBBHHHHHH48sBBHHHH54s", 10, 5, 1, 8, 0, 0, w - 1, h - 1, 72, 72, bytes(48), 0, 1, w, 1, 0, 0, bytes(54))
pixels = bytearray()
for y in range(h):
    for x in range(w):
        pixels += bytes([0xC1, (x + y) % 4])  # each a run of one: values are below 0xC0 anyway
palette = bytes([0x0C]) + bytes(v for i in range(256) for v in ((i * 40) & 0xFF, 0x20, 0xF8 - (i & 0x7F)))
open(sys.argv[1], "wb").write(header + pixels + palette)
EOF_PY
cp "$pictures/screenshot/sample-screen.png" "$tmp/shot.png"
cp "$pictures/good/bmp/bmpsuite-g-rgb24pal.bmp" "$tmp/shot.bmp"
cp "$pictures/good/gif/gifsuite-static_nontransparent.gif" "$tmp/shot.gif"
cp "$pictures/good/jpeg/image-rs-test.jpg" "$tmp/shot.jpg"
cp "$pictures/good/ico/image-rs-bmp-24bpp-mask.ico" "$tmp/shot.ico"
cd "$folder"
for kind in png bmp gif jpg ico pcx; do
    status=0
    "$wine" ./quillo-palette.exe scan "$(winpath "$rom")" "$(winpath "$tmp/shot.$kind")" >"$tmp/scan.log" 2>&1 || status=$?
    # 0 found, 1 not found: either way the picture was read, and its colours' curve told.
    [ "$status" -le 1 ] && grep -q '^quillo-palette: curve:' "$tmp/scan.log" ||
        fail "scan of a .$kind picture ended with $status: $(tr -d '\r' <"$tmp/scan.log")"
done
echo "PASS"
