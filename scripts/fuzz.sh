#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Builds the libFuzzer targets with clang, in a build of the project of their own (the core
# library instrumented), and runs each for a while on its corpus, seeded with the test
# pictures, palettes, curve files and saved states (the settings file, ROM header, patch, tool
# text and gfx fuzzers start from nothing). Fails when a target does not build or a run finds
# a fault; what a run found is kept in build/fuzz/artifacts.
# Needs the Debian packages clang and libclang-rt-14-dev (scripts/packages.txt).
#   scripts/fuzz.sh [SECONDS-PER-TARGET]   (default 60; scripts/test.sh gives a few)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
for p in clang libclang-rt-14-dev; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' \
        || { echo "missing package $p (apt-get install --no-install-recommends clang libclang-rt-14-dev)" >&2; exit 1; }
done
build=$root/build/fuzz
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUILLO_FUZZ=ON -DQUILLO_BUILD_TESTS=OFF -DQUILLO_BUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target quillo_fuzzers -j"${QUILLO_JOBS:-$(nproc)}"
images=$root/tests/data/images
mkdir -p "$build/artifacts"
run() {
    local target=$1
    shift
    local corpus=$build/corpus-$target
    mkdir -p "$corpus"
    echo "== $target, $seconds s"
    # A crash, leak or timeout ends the run with an error and leaves its input in artifacts.
    "$build/$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 -timeout=10 \
        -artifact_prefix="$build/artifacts/$target-" -print_final_stats=0 "$corpus" "$@" 2>"$build/$target.log" || {
        tail -n 40 "$build/$target.log" >&2
        echo "fuzz.sh: $target found a fault (see $build/$target.log)" >&2
        return 1
    }
}
run pcx_fuzzer "$images/questionable/pcx" "$images/bad/pcx"
run checks_fuzzer "$images/good/jpeg" "$images/good/gif" "$images/good/bmp" "$images/good/dib"
run settings_fuzzer
run palette_fuzzer "$root/tests/data/palettes"
run palette_text_fuzzer "$root/tests/data/palette-text"
run rom_header_fuzzer
run patch_fuzzer
run curve_fuzzer "$root/tests/data/curves"
run tool_text_fuzzer
run gfx_fuzzer
states=$root/tests/data/savestates/seeds
run state_fuzzer "$states"
run mednafen_state_fuzzer "$states"
run retroarch_state_fuzzer "$states"
run mercury_state_fuzzer "$states"
run dump_fuzzer "$states"
