#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Makes the emulator states of tests/data/savestates with the real emulators: runs the test
# ROMs (scripts/make-state-rom.py) in Debian's mednafen (both SNES modules) and in retroarch with
# the bsnes-mercury Balanced core, headless, and saves a state of each once the ROM has filled
# the colour memory. Not part of the tests: the states it made are committed, so the tests need
# no emulator. Needs the Debian packages mednafen, retroarch, libretro-bsnes-mercury-balanced,
# xvfb, xdotool and python3.
#   scripts/make-test-states.sh [FOLDER]   (default tests/data/savestates)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/tests/data/savestates}
. "$root/scripts/emulators.sh"
emulators_begin mednafen retroarch libretro-bsnes-mercury-balanced xvfb xdotool
mkdir -p "$out"
python3 "$root/scripts/make-state-rom.py" > "$out/state-test.sfc"
python3 "$root/scripts/make-state-rom.py" --ram 8 > "$out/state-test-sram.sfc"

# mednafen: MODULE ROM NAME [OPTIONS...]; its Save State key (F5) after the ROM ran.
mednafen_state() {
    local module=$1 rom=$2 name=$3
    shift 3
    mednafen_fresh
    mednafen_key F5 'mcs/*.mc0' "$out/$name" "$module" "$rom" "$@"
}
mednafen_state snes_faust "$out/state-test.sfc" mednafen-faust.mc0
mednafen_state snes_faust "$out/state-test.sfc" mednafen-faust-plain.mc0 -filesys.state_comp_level -1
mednafen_state snes "$out/state-test.sfc" mednafen-snes.mc0
mednafen_state snes "$out/state-test-sram.sfc" mednafen-snes-sram.mc0

# retroarch: ROM NAME COMPRESSION; the state saved through its network commands.
retroarch_state() {
    local rom=$1 name=$2 compression=$3
    local states=$work/ra-states
    rm -rf "$states"
    mkdir -p "$states"
    retroarch_command "$rom" SAVE_STATE "savestate_directory = \"$states\"" \
        "savestate_file_compression = \"$compression\""
    cp "$states/$(basename "${rom%.sfc}").state" "$out/$name"
}
retroarch_state "$out/state-test.sfc" retroarch-mercury.state true
retroarch_state "$out/state-test.sfc" retroarch-mercury-plain.state false
retroarch_state "$out/state-test-sram.sfc" retroarch-mercury-sram-plain.state false
retroarch_state "$out/state-test-sram.sfc" retroarch-mercury-sram.state true

ls -l "$out"
