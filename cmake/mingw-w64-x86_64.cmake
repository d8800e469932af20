# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
#
# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 (the posix thread model, which
# std::thread and Qt need). Used for Qt itself and for Quillo (scripts/build-windows.sh).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR AMD64)

set(QUILLO_MINGW x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILLO_MINGW}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILLO_MINGW}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILLO_MINGW}-windres)
set(CMAKE_AR ${QUILLO_MINGW}-ar CACHE FILEPATH "")
set(CMAKE_RANLIB ${QUILLO_MINGW}-ranlib CACHE FILEPATH "")

# Target libraries and headers only from the MinGW tree (and the prefixes given in
# CMAKE_PREFIX_PATH); programs run during the build are the host's.
set(CMAKE_FIND_ROOT_PATH /usr/${QUILLO_MINGW})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE BOTH)

# ctest starts the test programs through Wine.
find_program(QUILLO_WINE64 NAMES wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
if(QUILLO_WINE64)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${QUILLO_WINE64})
endif()
