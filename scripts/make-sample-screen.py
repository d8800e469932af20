#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
"""Draws a 256 x 224 game-like screen in 15-bit colours (every channel a multiple of 8), the
picture the README's screenshot shows. Writes a binary PPM to stdout; convert it to PNG."""
import sys

W, H = 256, 224
px = [[(0, 0, 0)] * W for _ in range(H)]

def snes(r, g, b):
    return (r // 8 * 8, g // 8 * 8, b // 8 * 8)

# Sky in bands, as a palette ramp.
for y in range(140):
    band = y // 10
    px[y] = [snes(40 + band * 8, 80 + band * 10, 200 + band * 3)] * W
# Hills.
for x in range(W):
    top = 110 + int(18 * ((x % 64) - 32) ** 2 / 1024)
    for y in range(top, 160):
        px[y][x] = snes(48, 136 + (y - top) // 6 * 8, 64)
# Ground of bricks.
for y in range(160, H):
    for x in range(W):
        mortar = (y - 160) % 16 == 0 or (x + (8 if (y - 160) // 16 % 2 else 0)) % 16 == 0
        px[y][x] = snes(96, 56, 32) if mortar else snes(184, 112, 64)
# A sun and a few clouds.
for y in range(20, 52):
    for x in range(190, 222):
        if (x - 206) ** 2 + (y - 36) ** 2 <= 256:
            px[y][x] = snes(248, 224, 88)
for cx, cy in ((40, 30), (100, 50), (150, 24)):
    for y in range(cy - 8, cy + 8):
        for x in range(cx - 20, cx + 20):
            if ((x - cx) / 20) ** 2 + ((y - cy) / 8) ** 2 <= 1:
                px[y][x] = snes(248, 248, 248)
# A little hero: 16 x 24 pixels.
hero = [
    "....RRRRR.......",
    "...RRRRRRRRR....",
    "...BBBSSBS......",
    "..BSBSSSBSSS....",
    "..BSBBSSSBSSS...",
    "..BBSSSSBBBB....",
    "....SSSSSSS.....",
    "...RRBRRR.......",
    "..RRRBRRBRRR....",
    ".RRRRBBBBRRRR...",
    ".SSRBYBBYBRSS...",
    ".SSSBBBBBBSSS...",
    ".SSBBBBBBBBSS...",
    "...BBB..BBB.....",
    "..NNN....NNN....",
    ".NNNN....NNNN...",
]
colours = {"R": snes(136, 56, 200), "B": snes(40, 168, 160), "S": snes(248, 184, 136),
           "Y": snes(248, 232, 0), "N": snes(112, 64, 16)}
for j, row in enumerate(hero):
    for i, ch in enumerate(row):
        if ch in colours:
            for dy in range(1):
                px[144 + j][60 + i] = colours[ch]

out = sys.stdout.buffer
out.write(b"P6\n%d %d\n255\n" % (W, H))
for row in px:
    out.write(bytes(v for p in row for v in p))
