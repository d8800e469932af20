#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
"""Writes the state fuzzer's seeds into seeds/: small hand-made files of each format, laid out
as docs/savestates.md describes (the emulators' own states are too large for the fuzzer's
inputs): a mednafen 1.29 stream with a 2 x 1 preview and a section PPU holding CGRAM, plain and
gzipped; a retroarch container around a short BST1 state, plain and compressed; a dump."""
import gzip
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))
seeds = os.path.join(here, "seeds")
os.makedirs(seeds, exist_ok=True)
cgram = bytes((i * 7) & 0xFF for i in range(512))


def variable(name, data):
    return bytes([len(name)]) + name + struct.pack("<I", len(data)) + data


def section(name, data):
    return name.ljust(32, b"\0") + struct.pack("<I", len(data)) + data


body = section(b"MDFNRINP", variable(b"x", b"\1\2")) + section(b"PPU", variable(b"OAM", bytes(8)) + variable(b"CGRAM", cgram))
preview = bytes(6)
total = 32 + len(preview) + len(body)
stream = b"MDFNSVST" + struct.pack("<QIIII", 0, 0x00102900, total, 2, 1) + preview + body
mercury = b"BST1" + struct.pack("<I", 27) + b"0" * 64 + bytes(512) + b"Balanced".ljust(16, b"\0") + bytes(64)
container = b"RASTATE\1" + b"MEM " + struct.pack("<I", len(mercury)) + mercury + b"END " + bytes(4)
chunk = zlib.compress(container)
rzip = b"#RZIPv\1#" + struct.pack("<IQ", 0x20000, len(container)) + struct.pack("<I", len(chunk)) + chunk
for name, data in (("mednafen-plain", stream), ("mednafen.gz", gzip.compress(stream, mtime=0)),
                   ("retroarch-plain", container), ("retroarch-rzip", rzip), ("dump.bin", cgram)):
    with open(os.path.join(seeds, name), "wb") as f:
        f.write(data)
