#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
"""Writes a 128 KiB LoROM image to stdout whose palettes hold the colours of the sample screen
(scripts/make-sample-screen.py): the sky's bands, the hills, the bricks, with a scoring internal
header and a right checksum. The README's workbench screenshots find and edit its palettes."""
import sys

SIZE = 0x20000
rom = bytearray(SIZE)


def word(r, g, b):
    return (r >> 3) | (g >> 3) << 5 | (b >> 3) << 10


def put(at, words):
    for i, w in enumerate(words):
        rom[at + 2 * i] = w & 0xFF
        rom[at + 2 * i + 1] = w >> 8


# Code-like filler, so that the palettes stand among other bytes.
for i in range(0x8000, SIZE):
    rom[i] = (i * 37 + (i >> 8) * 11) & 0xFF
sky = [word(40 + band * 8 // 8 * 8, (80 + band * 10) // 8 * 8, (200 + band * 3) // 8 * 8) for band in range(14)]
hills = [word(48, 136 + k * 8, 64) for k in range(8)]
bricks = [word(96, 56, 32), word(184, 112, 64), word(248, 224, 88), word(248, 248, 248)]
put(0x10200, [0] + sky + [word(248, 248, 248)])
put(0x10220, [0] + hills + bricks + [0, 0, 0])
put(0x10240, [0] + bricks + [word(32, 32, 32)] * 11)

# The internal header at 0x7FC0: title, LoROM, 128 KiB, no RAM; the reset vector at 0x8000.
rom[0x7FC0:0x7FD5] = b"QUILLO DEMO".ljust(21)
rom[0x7FD5] = 0x20
rom[0x7FD6] = 0x00
rom[0x7FD7] = 0x07
rom[0x7FD8] = 0x00
rom[0x7FD9] = 0x01
rom[0x7FDA] = 0x33
rom[0x7FDB] = 0x00
rom[0x7FFC] = 0x00
rom[0x7FFD] = 0x80
# The checksum and its complement sum to 0x1FE whatever they are: counted as FFFF 0000 first.
rom[0x7FDC:0x7FE0] = b"\xff\xff\x00\x00"
checksum = sum(rom) & 0xFFFF
rom[0x7FDC] = (checksum ^ 0xFFFF) & 0xFF
rom[0x7FDD] = (checksum ^ 0xFFFF) >> 8
rom[0x7FDE] = checksum & 0xFF
rom[0x7FDF] = checksum >> 8
sys.stdout.buffer.write(bytes(rom))
