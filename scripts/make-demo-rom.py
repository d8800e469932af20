#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
"""Writes a 128 KiB LoROM image to stdout whose palettes hold the colours of the sample screen
(scripts/make-sample-screen.py): the sky's bands, the hills, the bricks, with a scoring internal
header and a right checksum. The README's workbench screenshots find and edit its palettes; at
0x18000 it holds 4 bpp tiles of the screen's hills and bricks (colours of the palette at
0x10220), which the README's tile sheet shows."""
import sys

import lorom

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



def tile4(grid):
    """A 4 bpp tile as video memory holds it: per row planes 0 and 1, then planes 2 and 3."""
    out = bytearray(32)
    for y in range(8):
        for x in range(8):
            for b in range(4):
                if grid[y][x] >> b & 1:
                    out[16 * (b // 2) + 2 * y + b % 2] |= 0x80 >> x
    return out


# Indices into the palette at 0x10220: 1 to 8 the hills' greens, 9 mortar, 10 brick, 11 sun, 12 white.
tiles = []
for shade in range(8):  # the hills' shades, dark at the bottom
    tiles.append([[1 + min(7, shade + y // 4) for x in range(8)] for y in range(8)])
for half in range(2):  # bricks, the joints offset every other row
    tiles.append([[9 if y % 8 == 0 or (x + 4 * half) % 8 == 0 else 10 for x in range(8)] for y in range(8)])
for corner in range(4):  # the sun's quarters
    tiles.append([[11 if (x - 8 * (corner % 2)) ** 2 + (y - 8 * (corner // 2)) ** 2 < 60 else 12 for x in range(8)]
                  for y in range(8)])
for k in range(2):  # a hill's slope each way
    tiles.append([[1 + y // 2 if (x if k else 7 - x) <= y else 12 for x in range(8)] for y in range(8)])
for i, grid in enumerate(tiles * 4):
    rom[0x18000 + 32 * i:0x18000 + 32 * i + 32] = tile4(grid)

# The internal header at 0x7FC0: title, LoROM, 128 KiB, no RAM; the reset vector at 0x8000.
lorom.finish(rom, b"QUILLO DEMO")
sys.stdout.buffer.write(bytes(rom))
