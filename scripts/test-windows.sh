#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Builds the Windows programs, the zip and the installer (scripts/build-windows.sh: Qt for
# Windows comes from the cache after the first run) and runs the Windows tests under Wine:
# the unit and offscreen ones, then the smoke test of the real programs on Xvfb.
#   test-windows.sh [BUILD_DIR]    default build/windows in the source tree
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build/windows}
jobs=${QUILLO_JOBS:-$(nproc)}
"$src/scripts/build-windows.sh" "$build"
echo "== Windows tests under Wine"
# Under a loaded Wine, a program now and then fails to start at all (cmd misses it, or
# CreateProcess fails, with nothing run and nothing told): a failed test is run once more, so
# that only a test that fails twice fails the run.
run=("$src/scripts/checked-run.sh" ctest --test-dir "$build" --output-on-failure --no-tests=error
    --repeat until-pass:2)
"${run[@]}" -j"$jobs" -LE xvfb
"${run[@]}" -L xvfb
