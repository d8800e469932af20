#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
"""Writes THIRD-PARTY-NOTICES.txt: what the Windows packages bundle besides Quillo, each with
its licence text. Run again when the Qt or the MinGW-w64 of the Windows build changes:

    make-notices.py QTBASE_SOURCE_DIR OUT

QTBASE_SOURCE_DIR is Debian's qt6-base source unpacked (apt-get source qt6-base); the texts of
the MinGW-w64 runtime and of GCC's runtime exception come from the Debian copyright files of
the packages that hold those DLLs (gcc-mingw-w64-base, mingw-w64-common)."""
import json
import pathlib
import re
import sys

qt = pathlib.Path(sys.argv[1])
out = pathlib.Path(sys.argv[2])
third = qt / "src" / "3rdparty"

# The third-party code compiled into the DLLs the packages ship, by Qt's attribution ids, with
# the DLL each is in (Qt6Core, Qt6Gui, the JPEG plugin). The rest of qtbase/src/3rdparty is for
# other platforms or for features the build leaves out.
BUNDLED = [
    ("Qt6Core.dll", "double-conversion", ["doubleconversion"]),
    ("Qt6Core.dll", "pcre2", ["pcre2", "pcre2-sljit"]),
    ("Qt6Core.dll", "zlib", ["zlib"]),
    ("Qt6Core.dll", "tinycbor", ["tinycbor"]),
    ("Qt6Core.dll", "easing", ["easing"]),
    ("Qt6Core.dll", "blake2", ["blake2"]),
    ("Qt6Core.dll", "sha3", ["sha3_endian", "sha3_keccak"]),
    ("Qt6Core.dll", "rfc6234", ["rfc6234"]),
    ("Qt6Core.dll", "md4", ["md4"]),
    ("Qt6Core.dll", "md5", ["md5"]),
    ("Qt6Core.dll", "sha1", ["sha1"]),
    ("Qt6Gui.dll", "freetype", ["freetype", "freetype-zlib", "freetype-bdf", "freetype-pcf"]),
    ("Qt6Gui.dll", "harfbuzz-ng", ["harfbuzz-ng"]),
    ("Qt6Gui.dll", "libpng", ["libpng"]),
    ("Qt6Gui.dll", "md4c", ["md4c"]),
    ("Qt6Gui.dll", "icc", ["icc-sRGB-color-profile"]),
    ("imageformats\\qjpeg.dll", "libjpeg", ["libjpeg"]),
]
RULE = "=" * 78


def attributions(folder):
    data = json.loads((third / folder / "qt_attribution.json").read_text(encoding="utf-8"), strict=False)
    return {e["Id"]: e for e in (data if isinstance(data, list) else [data])}


def debian_paragraph(path, start, end=None):
    """The text of a Debian copyright file from the line `start` to before `end`."""
    text = pathlib.Path(path).read_text(encoding="utf-8")
    begin = text.index(start)
    stop = text.index(end, begin + len(start)) if end else len(text)
    return text[begin:stop].rstrip() + "\n"


def debian_license(path, name):
    """A stand-alone "License: NAME" paragraph's text, its leading blank and "." lines undone."""
    text = pathlib.Path(path).read_text(encoding="utf-8")
    m = re.search(r"^License: " + re.escape(name) + r"\n((?: .*\n?)+)", text, re.M)
    return "".join("\n" if line == " ." else line[1:] + "\n" for line in m.group(1).rstrip("\n").split("\n"))


parts = []
attributions("zlib")  # fails at once on a folder that is no qtbase source
parts.append(f"""Third-party software in the Windows packages of Quillo
{RULE}

Quillo itself is free software under the GNU General Public License, version 3 or
later (COPYING.txt). The Windows packages also hold the libraries below, each under its
own licence, whose full text follows its entry.

Qt 6.4.2 (Qt6Core.dll, Qt6Gui.dll, Qt6Widgets.dll and the plugins in the plugins folder)
  The Qt Company Ltd and other contributors. Licensed under the GNU Lesser General
  Public License, version 3 (below), which adds permissions to the GNU General Public
  License, version 3 (COPYING.txt). The DLLs were built, unchanged but for Debian's
  patches, from Debian's qt6-base 6.4.2+dfsg-10 source package, which is at
  https://snapshot.debian.org/package/qt6-base/6.4.2%2Bdfsg-10/ ; you may replace them
  with your own build of Qt 6.4 with the same options.

The Qt DLLs contain the following third-party code, each under the licence given.
""")
for dll, folder, ids in BUNDLED:
    found = attributions(folder)
    for i in ids:
        e = found[i]
        version = f" {e['Version']}" if e.get("Version") and len(e["Version"]) < 20 else ""
        parts.append(f"\n{RULE}\n{e['Name']}{version} (in {dll})\n  Licence: {e.get('License', 'see below')}\n")
        if e.get("Copyright"):
            parts.append("\n" + e["Copyright"].strip() + "\n")
        license_files = e.get("LicenseFile")
        if license_files is None and (third / folder / "LICENSE").is_file():
            # libjpeg-turbo: its LICENSE names the three licences, which lie beside it.
            license_files = ["LICENSE", "ijg-license.txt", "zlib-license.txt"]
        for name in [license_files] if isinstance(license_files, str) else (license_files or []):
            parts.append("\n" + (third / folder / name).read_text(encoding="utf-8", errors="replace").strip() + "\n")

gcc = "/usr/share/doc/gcc-mingw-w64-base/copyright"
mingw = "/usr/share/doc/mingw-w64-common/copyright"
parts.append(f"""
{RULE}
GCC runtime libraries (libstdc++-6.dll, libgcc_s_seh-1.dll)
  Free Software Foundation, Inc. Licensed under the GNU General Public License, version 3
  or later (COPYING.txt), with version 3.1 of the GCC Runtime Library Exception:

""")
parts.append(debian_paragraph(gcc, "GCC RUNTIME LIBRARY EXCEPTION", "\nlibquadmath"))
parts.append(f"""
{RULE}
MinGW-w64 winpthreads (libwinpthread-1.dll)
  Copyright (c) 2011-2016 mingw-w64 project; include/pthread.h Copyright (c) 2010
  Lockless Inc. Licensed under the MIT (Expat) licence, pthread.h under the BSD licence
  that follows it:

""")
parts.append(debian_license(mingw, "expat"))
parts.append("\n" + debian_license(mingw, "BSD-3-clause-Lockless"))
parts.append(f"""
{RULE}
MinGW-w64 runtime (start-up code linked into every .exe and .dll)
  Copyright (c) 2009-2016 the mingw-w64 project. Licensed under the Zope Public License,
  version 2.1; parts of it are in the public domain:

""")
parts.append(debian_license(mingw, "ZPL-2.1"))
parts.append(f"""
{RULE}
GNU Lesser General Public License, version 3 (Qt)

""")
parts.append((qt / "LICENSES" / "LGPL-3.0-only.txt").read_text(encoding="utf-8").strip() + "\n")
# Line ends as in the repository; the build gives the packaged copy Windows line ends.
out.write_text("".join(parts).replace("\r\n", "\n"), encoding="utf-8")
