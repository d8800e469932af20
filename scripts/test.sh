#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Installs what is missing, builds and runs every test: unit, offscreen GUI and the ones that
# need a real X server (each starts its own Xvfb and openbox). Runs the suite twice: a build
# with warnings as errors, and an AddressSanitizer + UndefinedBehaviorSanitizer build; then
# builds every fuzz target and runs each for a few seconds on its corpus (scripts/fuzz.sh);
# then the Windows build and its tests under Wine (scripts/test-windows.sh; Qt for Windows is
# built once per machine, about 40 CPU-minutes, and cached). First checks the formatting of
# the C++ lines the last commit changed. Every test run has a TMPDIR and a HOME of its own,
# which must be empty after it (scripts/checked-run.sh), and no locale from the caller: each
# test sets the one it needs.
#   scripts/test.sh [--quick]   --quick skips the sanitizer build, the fuzz runs and the Windows build
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/check-format.sh
jobs=$(nproc)
unset LANG LANGUAGE $(env | sed -n 's/^\(LC_[A-Z_]*\)=.*/\1/p')

presets=(ci asan)
[ "${1:-}" = "--quick" ] && presets=(ci)
for preset in "${presets[@]}"; do
    echo "== $preset build"
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j"$jobs"
    echo "== $preset tests"
    # The X server tests move the pointer and wait on the window manager: fewer at once.
    # (A test preset's own label filter overrides a -LE given with --preset, so the filters are
    # given here in full.)
    run=(scripts/checked-run.sh ctest --test-dir "build/$preset" --output-on-failure --no-tests=error)
    "${run[@]}" -j"$jobs" -LE 'xvfb|benchmark'
    "${run[@]}" -j2 -L xvfb -LE benchmark
done
[ "${1:-}" = "--quick" ] && exit 0
echo "== fuzz targets"
scripts/fuzz.sh 3
scripts/test-windows.sh
