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
core=/usr/lib/x86_64-linux-gnu/libretro/bsnes_mercury_balanced_libretro.so
for p in mednafen retroarch libretro-bsnes-mercury-balanced xvfb xdotool; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
        || { echo "missing package $p" >&2; exit 1; }
done
work=$(mktemp -d)
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$out"
python3 "$root/scripts/make-state-rom.py" > "$out/state-test.sfc"
python3 "$root/scripts/make-state-rom.py" --ram 8 > "$out/state-test-sram.sfc"

# A private X server: mednafen needs a window to take its Save State key (F5).
display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
pids+=($!)
sleep 1
export DISPLAY=$display HOME=$work/home
mkdir -p "$HOME"

# mednafen: MODULE ROM NAME [OPTIONS...]; F5 after the ROM ran for three seconds.
mednafen_state() {
    local module=$1 rom=$2 name=$3
    shift 3
    # A fresh home each time: mednafen keeps the options it was given in its settings file.
    rm -rf "$HOME/.mednafen"
    /usr/games/mednafen -sound 0 -video.driver softfb -force_module "$module" "$@" "$rom" > "$work/mednafen.log" 2>&1 &
    local pid=$!
    sleep 3
    xdotool key F5
    sleep 1
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    cp "$HOME"/.mednafen/mcs/*.mc0 "$out/$name"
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
    cat > "$work/retroarch.cfg" << EOF
video_driver = "null"
audio_driver = "null"
input_driver = "null"
menu_driver = "null"
libretro_directory = "$(dirname "$core")"
libretro_info_path = "/usr/share/libretro/info"
savestate_directory = "$states"
savefile_directory = "$work/ra-saves"
savestate_file_compression = "$compression"
network_cmd_enable = "true"
network_cmd_port = "55355"
EOF
    retroarch --config "$work/retroarch.cfg" -L "$core" "$rom" > "$work/retroarch.log" 2>&1 &
    local pid=$!
    sleep 4
    python3 - << 'EOF'
import socket, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.sendto(b"SAVE_STATE", ("127.0.0.1", 55355))
time.sleep(2)
s.sendto(b"QUIT", ("127.0.0.1", 55355))
EOF
    sleep 1
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    cp "$states/$(basename "${rom%.sfc}").state" "$out/$name"
}
retroarch_state "$out/state-test.sfc" retroarch-mercury.state true
retroarch_state "$out/state-test.sfc" retroarch-mercury-plain.state false
retroarch_state "$out/state-test-sram.sfc" retroarch-mercury-sram-plain.state false
retroarch_state "$out/state-test-sram.sfc" retroarch-mercury-sram.state true

ls -l "$out"
