#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Makes real emulator screenshots of the test screens of scripts/make-screen-rom.py: each ROM run
# headless in Debian's mednafen (both SNES modules, plain, with their horizontal blend filters,
# and with a colour-corrected custom palette) and in retroarch with the bsnes-mercury Balanced
# core, each screenshot taken by the emulator itself; then the copies a user may have of each (2x and 3x without smoothing,
# JPEG quality 90 at its own size and at 2x, by ImageMagick). Not part of the tests: scan_measure
# --real FOLDER measures the scan on what this makes.
#   scripts/make-real-screens.sh FOLDER [FIRST_SEED [SEEDS]]   (default seeds 1 to 4 of each kind)
# ROM_KIB=64 makes ROMs of that size (512 KiB by default), as tests/data/screens holds.
# FOLDER gets NAME.sfc and NAME.json (the truth: where each palette stands, what the screen
# shows of it) per ROM, and shots/NAME.CONFIG.COPY.{png,jpg}.
# Needs the Debian packages mednafen, retroarch, libretro-bsnes-mercury-balanced, xvfb, xdotool,
# imagemagick and python3.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:?usage: make-real-screens.sh FOLDER [FIRST_SEED [SEEDS]]}
first=${2:-1}
seeds=${3:-4}
. "$root/scripts/emulators.sh"
emulators_begin mednafen retroarch libretro-bsnes-mercury-balanced xvfb xdotool imagemagick
mkdir -p "$out/shots"
out=$(cd "$out" && pwd)

# A colour-corrected palette for mednafen: each 5-bit level through a gamma ramp.
python3 - "$work/snes.pal" << 'EOF'
import sys
ramp = [0, 1, 3, 6, 10, 15, 21, 28, 36, 45, 55, 66, 78, 91, 105, 120, 136,
        144, 152, 160, 168, 176, 184, 192, 200, 208, 216, 224, 232, 240, 248, 255]
with open(sys.argv[1], "wb") as f:
    for w in range(32768):
        f.write(bytes([ramp[w & 31], ramp[(w >> 5) & 31], ramp[(w >> 10) & 31]]))
EOF

# mednafen: ROM SHOT MODULE [--palette] [OPTIONS...]; its own screenshot (F9) after the ROM ran.
mednafen_shot() {
    local rom=$1 shot=$2 module=$3
    shift 3
    mednafen_fresh
    if [ "${1:-}" = --palette ]; then
        mkdir -p "$HOME/.mednafen/palettes"
        cp "$work/snes.pal" "$HOME/.mednafen/palettes/snes.pal"
        shift
    fi
    mednafen_key F9 'snaps/*.png' "$shot" "$module" "$rom" "$@"
}

# retroarch: ROM SHOT; the screenshot taken through its network commands.
retroarch_shot() {
    local rom=$1 shot=$2
    rm -rf "$work/ra-shots"
    mkdir -p "$work/ra-shots"
    retroarch_command "$rom" SCREENSHOT "screenshot_directory = \"$work/ra-shots\"" \
        'auto_screenshot_filename = "false"'
    cp "$work"/ra-shots/*.png "$shot"
}

for kind in game text wide; do
    for ((seed = first; seed < first + seeds; ++seed)); do
        name=$kind-$seed
        rom=$out/$name.sfc
        python3 "$root/scripts/make-screen-rom.py" --kind "$kind" --seed "$seed" --rom "$rom" --truth "$out/$name.json" \
            --size "${ROM_KIB:-512}"
        s=$out/shots/$name
        mednafen_shot "$rom" "$s.mednafen-snes.png" snes
        mednafen_shot "$rom" "$s.mednafen-snes-blend.png" snes -snes.h_blend 1
        mednafen_shot "$rom" "$s.mednafen-snes-corrected.png" snes --palette
        mednafen_shot "$rom" "$s.mednafen-faust.png" snes_faust
        mednafen_shot "$rom" "$s.mednafen-faust-512blend.png" snes_faust -snes_faust.h_filter 512_blend
        retroarch_shot "$rom" "$s.retroarch-mercury.png"
        for shot in "$s".*.png; do
            base=${shot%.png}
            convert "$shot" -scale 200% "$base.2x.png"
            convert "$shot" -scale 300% "$base.3x.png"
            convert "$shot" -quality 90 "$base.jpeg90.jpg"
            convert "$shot" -scale 200% -quality 90 "$base.2x-jpeg90.jpg"
            mv "$shot" "$base.plain.png"
        done
        echo "$name: $(ls "$s".* | wc -l) pictures"
    done
done
