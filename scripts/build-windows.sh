#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Cross-builds Quillo for 64-bit Windows on Debian 12 with Debian's own packages: installs
# what is missing (MinGW-w64, Wine, NSIS), builds Qt for Windows from Debian's qt6-base source
# once per machine into a cache outside the tree, then both programs, and packs the zip and
# the installer.
#   build-windows.sh [--qt-only] [BUILD_DIR]    default build/windows in the source tree
# Environment: QUILLO_JOBS (parallel jobs, default the number of cores), QUILLO_CACHE (the
# cache folder, default ${XDG_CACHE_HOME:-~/.cache}/quillo), QUILLO_WINDOWS_TESTS=OFF to
# build without the tests.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
qt_only=0
if [ "${1:-}" = "--qt-only" ]; then
    qt_only=1
    shift
fi
build=${1:-$src/build/windows}
jobs=${QUILLO_JOBS:-$(nproc)}
cache=${QUILLO_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quillo}
toolchain=$src/cmake/mingw-w64-x86_64.cmake
mkdir -p "$cache"

"$src/scripts/setup.sh" "$src/scripts/packages.txt" "$src/scripts/packages-windows.txt"

# The Qt for Windows matches the host's Qt exactly: its moc, rcc and uic run in the build.
qt_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)

# What Qt is configured with. Off: what Quillo does not use, and OpenGL (Quillo paints with
# the raster engine; with only FEATURE_opengl off the windows plugin still wants dynamic GL).
# Tablet events are off because Debian's tarball drops the Wintab headers the plugin needs.
# Everything that would come from the system is the bundled copy: nothing to find for MinGW.
qt_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DQT_QMAKE_TARGET_MKSPEC=win32-g++
    -DQT_BUILD_TESTS=OFF
    -DQT_BUILD_EXAMPLES=OFF
    -DFEATURE_pkg_config=OFF
    -DFEATURE_network=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_dbus=OFF
    -DINPUT_opengl=no
    -DFEATURE_tabletevent=OFF
    -DFEATURE_androiddeployqt=OFF
    -DFEATURE_system_zlib=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_doubleconversion=OFF
)

# The cache key: Qt's version, the options, the compiler and the toolchain file. A changed
# option builds a new Qt beside the old one instead of mixing the two.
compiler_version=$(x86_64-w64-mingw32-g++-posix -dumpfullversion)
key=$({
    echo "$qt_version"
    printf '%s\n' "${qt_options[@]}"
    echo "$compiler_version"
    cat "$toolchain"
} | sha256sum | cut -c1-12)
qt_prefix=$cache/qt-${qt_version//[^A-Za-z0-9.]/_}-mingw64-$key

# Adds a deb-src entry for every enabled entry of the machine's own Debian suite, into apt
# configuration of our own: the system's apt files stay as they are.
write_source_entries() {
    local out=$1 codename
    codename=$(. /etc/os-release && echo "$VERSION_CODENAME")
    shopt -s nullglob
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] || continue
        awk -v suite="$codename" '
            $1 == "deb" {
                $1 = "deb-src"
                # [options] stay, the suite is the field after the URI
                n = 2; if ($2 ~ /^\[/) { while ($n !~ /\]$/) n++; n++ }
                if ($(n + 1) == suite) print
            }' "$f"
    done >"$out/sources.list"
    for f in /etc/apt/sources.list.d/*.sources; do
        awk -v suite="$codename" '
            function flush() {
                if (types ~ /(^| )deb( |$)/ && (" " suites " ") ~ (" " suite " ") && enabled != "no" && uris != "") {
                    print "Types: deb-src"; print "URIs: " uris; print "Suites: " suite
                    print "Components: " comps
                    if (signed != "") print "Signed-By: " signed
                    print ""
                }
                types = uris = suites = comps = signed = enabled = ""
            }
            /^[ \t]*$/ { flush(); next }
            /^#/ { next }
            /^Types:/ { sub(/^Types:[ \t]*/, ""); types = $0; next }
            /^URIs:/ { sub(/^URIs:[ \t]*/, ""); uris = $0; next }
            /^Suites:/ { sub(/^Suites:[ \t]*/, ""); suites = $0; next }
            /^Components:/ { sub(/^Components:[ \t]*/, ""); comps = $0; next }
            /^Signed-By:/ { sub(/^Signed-By:[ \t]*/, ""); signed = $0; next }
            /^Enabled:/ { sub(/^Enabled:[ \t]*/, ""); enabled = tolower($0); next }
            END { flush() }' "$f"
    done >"$out/parts/debian-src.sources"
    shopt -u nullglob
}

# Fetches Debian's qt6-base source of the host's version (apt checks it against the signed
# archive) and unpacks it with Debian's patches applied.
fetch_qt_source() {
    local work=$1 apt=$1/apt
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
    write_source_entries "$apt"
    local opts=(-o "Dir::Etc::SourceList=$apt/sources.list" -o "Dir::Etc::SourceParts=$apt/parts"
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
    apt-get "${opts[@]}" -q update >"$work/apt-update.log" 2>&1 || true
    (cd "$work" && apt-get "${opts[@]}" -q source "qt6-base=$qt_version" >"$work/apt-source.log" 2>&1) || {
        cat "$work/apt-update.log" "$work/apt-source.log" >&2
        echo "build-windows.sh: could not get Debian's qt6-base $qt_version source" >&2
        return 1
    }
    local dir
    dir=$(find "$work" -maxdepth 1 -type d -name 'qt6-base-*' | head -n1)
    [ -n "$dir" ] && [ -f "$dir/CMakeLists.txt" ] || {
        echo "build-windows.sh: the qt6-base source did not unpack" >&2
        return 1
    }
    echo "$dir"
}

build_qt() {
    [ -f "$qt_prefix/.complete" ] && return 0
    echo "== Qt $qt_version for Windows (once per machine) into $qt_prefix"
    local work=$qt_prefix.work
    rm -rf "$work" "$qt_prefix"
    mkdir -p "$work"
    local qt_src
    qt_src=$(fetch_qt_source "$work")
    cmake -S "$qt_src" -B "$work/build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$qt_prefix" "${qt_options[@]}" >"$work/configure.log" 2>&1 || {
        tail -n 60 "$work/configure.log" >&2
        return 1
    }
    cmake --build "$work/build" -j"$jobs" >"$work/build.log" 2>&1 || {
        grep -E -m 20 -B 5 'error|FAILED' "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2
        return 1
    }
    # Installed where it stays (Qt's CMake files name their own place); complete only once
    # installed whole, so an interrupted build is built again.
    cmake --install "$work/build" >"$work/install.log" 2>&1
    touch "$qt_prefix/.complete"
    rm -rf "$work"
}

build_qt
[ "$qt_only" = 1 ] && exit 0

# GoogleTest for the Windows tests, from Debian's source of the host's version.
gtest_version=$(dpkg-query -W -f='${Version}' googletest)
gtest_key=$({
    echo "$gtest_version"
    echo "$compiler_version"
    cat "$toolchain"
} | sha256sum | cut -c1-12)
gtest_prefix=$cache/googletest-${gtest_version//[^A-Za-z0-9.]/_}-mingw64-$gtest_key
build_gtest() {
    [ -f "$gtest_prefix/.complete" ] && return 0
    echo "== GoogleTest $gtest_version for Windows into $gtest_prefix"
    local work=$gtest_prefix.work
    rm -rf "$work" "$gtest_prefix"
    cmake -S /usr/src/googletest -B "$work" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$gtest_prefix" >"$gtest_prefix.log" 2>&1 &&
        cmake --build "$work" -j"$jobs" >>"$gtest_prefix.log" 2>&1 &&
        cmake --install "$work" >>"$gtest_prefix.log" 2>&1 || {
        tail -n 40 "$gtest_prefix.log" >&2
        return 1
    }
    touch "$gtest_prefix/.complete"
    rm -rf "$work" "$gtest_prefix.log"
}

tests=${QUILLO_WINDOWS_TESTS:-ON}
prefixes=$qt_prefix
if [ "$tests" = ON ]; then
    build_gtest
    prefixes="$qt_prefix;$gtest_prefix"
fi

# xxHash has no MinGW package; its header holds all of it (Quillo inlines it), and that header
# is the same C for any target, so the host package's copy is given alone, without the rest of
# the host's headers.
xxhash_include=$build/xxhash-include
mkdir -p "$xxhash_include"
cp /usr/include/xxhash.h "$xxhash_include/"

echo "== Quillo for Windows in $build"
# -O2: GCC 12 at -O3 warns falsely of overlapping copies inside std::string (-Wrestrict).
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" \
    -DCMAKE_PREFIX_PATH="$prefixes" -DXXHASH_INCLUDE_DIR="$xxhash_include" -DQUILLO_WERROR=ON -DQUILLO_BUILD_BENCHMARKS=OFF \
    -DQUILLO_BUILD_TESTS="$tests" >"$cache/configure-windows.log" 2>&1 || {
    cat "$cache/configure-windows.log" >&2
    exit 1
}
rm -f "$cache/configure-windows.log"
cmake --build "$build" -j"$jobs"

# The packages: the installed folder as a zip, and the installer made from the same folder.
version=$(sed -n 's/^project(Quillo VERSION \([0-9.]*\).*/\1/p' "$src/CMakeLists.txt")
name=quillo-$version-win64
stage=$build/stage/$name
rm -rf "$build/stage"
cmake --install "$build" --prefix "$stage" >/dev/null
# Without their symbols: a third of the size (libstdc++-6.dll alone goes from 24 to 2 MB).
find "$stage" -type f \( -name '*.exe' -o -name '*.dll' \) -exec x86_64-w64-mingw32-strip --strip-unneeded {} +
rm -f "$build/$name.zip" "$build/$name-setup.exe"
(cd "$build/stage" && zip -q -r -X "$build/$name.zip" "$name")
# What the uninstaller removes: the installed files, then their folders, deepest first.
{
    (cd "$stage" && find . -type f | sed 's|^\./||; s|/|\\|g; s|.*|!insertmacro FILE "&"|')
    (cd "$stage" && find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|!insertmacro DIR "&"|')
} >"$build/stage/files.nsh"
makensis -V2 -DVERSION="$version" -DSTAGE="$stage" -DOUTFILE="$build/$name-setup.exe" \
    -DFILES="$build/stage/files.nsh" "$src/packaging/windows/quillo.nsi"
echo "$build/$name.zip"
echo "$build/$name-setup.exe"
