#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Builds Quillo's .deb from a Release configuration (the release preset: no tests, no
# benchmarks) with Debian's hardening flags, and prints the package's path.
#   build-deb.sh [BUILD_DIR]    default build/deb in the source tree
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build/deb}

# The compiler and linker flags that Debian builds its own packages with, all hardening on.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS

cd "$src"
cmake --preset release -B "$build" >&2
cmake --build "$build" >&2
(cd "$build" && cpack -G DEB >&2)
ls "$build"/quillo_*.deb
