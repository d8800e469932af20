# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Sourced by the scripts that run test ROMs in Debian's emulators, headless
# (make-test-states.sh, make-real-screens.sh): a work folder and a private X server of their
# own, both gone at exit, and each emulator run until it has done one thing.

core=/usr/lib/x86_64-linux-gnu/libretro/bsnes_mercury_balanced_libretro.so

# emulators_begin PACKAGE...: checks that the Debian packages are installed; makes $work, a
# private X server (mednafen needs a window to take its keys) and a $HOME in $work.
emulators_begin() {
    local p
    for p in "$@"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
            || { echo "missing package $p" >&2; exit 1; }
    done
    work=$(mktemp -d)
    emulator_pids=()
    trap emulators_end EXIT
    local display=:$((90 + RANDOM % 400))
    Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
    emulator_pids+=($!)
    sleep 1
    export DISPLAY=$display HOME=$work/home
    mkdir -p "$HOME"
    retroarch_port=$((40000 + RANDOM % 20000))
}

emulators_end() {
    local pid
    for pid in "${emulator_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}

# mednafen_fresh: a fresh settings folder, as mednafen keeps the options it was given there.
mednafen_fresh() {
    rm -rf "$HOME/.mednafen"
    mkdir -p "$HOME/.mednafen"
}

# mednafen_key KEY MADE DEST MODULE ROM [OPTIONS...]: runs ROM in MODULE, presses KEY once it
# has run three seconds, and copies what that made (MADE, a pattern in mednafen's folder:
# snaps/*.png, mcs/*.mc0) to DEST.
mednafen_key() {
    local key=$1 made=$2 dest=$3 module=$4 rom=$5
    shift 5
    /usr/games/mednafen -sound 0 -video.driver softfb -force_module "$module" "$@" "$rom" > "$work/mednafen.log" 2>&1 &
    local pid=$!
    sleep 3
    xdotool key "$key"
    sleep 1
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    # shellcheck disable=SC2086 # MADE is a pattern
    cp "$HOME"/.mednafen/$made "$dest"
}

# retroarch_command ROM COMMAND [SETTING...]: runs ROM in the bsnes-mercury core with the
# settings lines given beside these, sends COMMAND (SCREENSHOT, SAVE_STATE) through its
# network commands once it has run, then QUIT.
retroarch_command() {
    local rom=$1 command=$2
    shift 2
    {
        cat << EOF
video_driver = "null"
audio_driver = "null"
input_driver = "null"
menu_driver = "null"
libretro_directory = "$(dirname "$core")"
libretro_info_path = "/usr/share/libretro/info"
savefile_directory = "$work/ra-saves"
network_cmd_enable = "true"
network_cmd_port = "$retroarch_port"
EOF
        printf '%s\n' "$@"
    } > "$work/retroarch.cfg"
    retroarch --config "$work/retroarch.cfg" -L "$core" "$rom" > "$work/retroarch.log" 2>&1 &
    local pid=$!
    sleep 5
    python3 - "$retroarch_port" "$command" << 'EOF'
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.sendto(sys.argv[2].encode(), ("127.0.0.1", int(sys.argv[1])))
time.sleep(2)
s.sendto(b"QUIT", ("127.0.0.1", int(sys.argv[1])))
EOF
    sleep 1
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}
