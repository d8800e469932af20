# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
# One interface target with the warning set; every target links it.
add_library(quillo_warnings INTERFACE)
target_compile_options(quillo_warnings INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wnon-virtual-dtor
  -Wconversion -Wno-sign-conversion)
if(QUILLO_WERROR)
  target_compile_options(quillo_warnings INTERFACE -Werror)
endif()
target_compile_definitions(quillo_warnings INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_USE_QSTRINGBUILDER)
if(QUILLO_SANITIZE)
  target_compile_options(quillo_warnings INTERFACE
    -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(quillo_warnings INTERFACE -fsanitize=address,undefined)
endif()
# Debug information compressed in objects and executables: the test builds hold a hundred
# executables with debug information, and the test run builds two of them on one disk.
include(CheckCXXSourceCompiles)
if(NOT WIN32 AND CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(CMAKE_REQUIRED_FLAGS -gz)
  set(CMAKE_REQUIRED_LINK_OPTIONS -gz)
  check_cxx_source_compiles("int main() { return 0; }" QUILLO_HAVE_GZ)
  unset(CMAKE_REQUIRED_FLAGS)
  unset(CMAKE_REQUIRED_LINK_OPTIONS)
  if(QUILLO_HAVE_GZ)
    target_compile_options(quillo_warnings INTERFACE -gz)
    target_link_options(quillo_warnings INTERFACE -gz)
  endif()
endif()
