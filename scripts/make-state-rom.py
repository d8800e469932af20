#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
"""Writes a 64 KiB LoROM image to stdout that fills the console's colour memory (CGRAM) with
known palettes and then waits, screen on, forever: the program whose saved states are the test
data of tests/data/savestates (see its README). The colour memory it leaves:

  words   0-15   palette A, copied from ROM offset 0x1000
  words  16-47   palettes B and C, copied as one run from 0x1100 (two blocks that stand together)
  words  48-63   palette D, copied from 0x1201 (an odd offset), then word 53 set to $1234 by the
                 code: a palette changed at run time
  words  64-79   palette E, stored in the ROM with every byte XORed with $5A and decoded by the
                 code: in the colour memory, absent from the ROM
  words  80-95   four 4-colour palettes of 2-bit graphics from 0x1400, 0x1441, 0x1480, 0x14C0
  words  96-111  one colour sixteen times, from 0x1500
  words 112-255  zeros

  make-state-rom.py [--ram KIB]   (KIB: 0 or a power of two from 2; default 0)
With --ram the header declares that much cartridge RAM (a battery-backed cartridge), which the
states of some emulators hold before the colour memory."""
import argparse
import sys

import lorom

SIZE = 0x10000
rom = bytearray(SIZE)


def colours(seed, count, zero_first=True):
    """Distinct 15-bit words from a small generator, so that each palette is one of its own."""
    out = []
    state = seed
    while len(out) < count:
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        w = (state >> 8) & 0x7FFF
        if w not in out and w != 0:
            out.append(w)
    if zero_first:
        out[0] = 0
    return out


PALETTE_A = colours(1, 16)
PALETTE_B = colours(2, 16)
PALETTE_C = colours(3, 16)
PALETTE_D = colours(4, 16)
PALETTE_E = colours(5, 16)
SMALL = [colours(10 + k, 4) for k in range(4)]
ONE_COLOUR = [0x2D6B] * 16
CHANGED_WORD = 53
CHANGED_VALUE = 0x1234
XOR = 0x5A


def put(at, words, xor=0):
    for i, w in enumerate(words):
        rom[at + 2 * i] = (w & 0xFF) ^ xor
        rom[at + 2 * i + 1] = (w >> 8) ^ xor


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--ram", type=int, default=0)
    args = parser.parse_args()
    if args.ram != 0 and (args.ram < 2 or args.ram & (args.ram - 1)):
        parser.error("--ram takes 0 or a power of two from 2")

    # Code-like filler, so that the palettes stand among other bytes.
    for i in range(SIZE):
        rom[i] = (i * 37 + (i >> 8) * 11) & 0xFF

    # The palettes at the places the table above names (ROM offsets; bank $00 reads offset
    # 0x0000-0x7FFF at $8000-$FFFF).
    copies = []  # (CGRAM word, ROM offset, words, XOR of each byte)
    put(0x1000, PALETTE_A)
    copies.append((0, 0x1000, 16, 0))
    put(0x1100, PALETTE_B + PALETTE_C)
    copies.append((16, 0x1100, 32, 0))
    put(0x1201, PALETTE_D)
    copies.append((48, 0x1201, 16, 0))
    put(0x1300, PALETTE_E, XOR)
    copies.append((64, 0x1300, 16, XOR))
    for k, at in enumerate((0x1400, 0x1441, 0x1480, 0x14C0)):
        put(at, SMALL[k])
        copies.append((80 + 4 * k, at, 4, 0))
    put(0x1500, ONE_COLOUR)
    copies.append((96, 0x1500, 16, 0))

    code = bytearray()
    # sei; clc; xce (native mode); rep #$10 (16-bit X); sep #$20 (8-bit A); force blank.
    code += bytes([0x78, 0x18, 0xFB, 0xC2, 0x10, 0xE2, 0x20, 0xA9, 0x8F, 0x8D, 0x00, 0x21])
    for cg, at, count, xor in copies:
        address = 0x8000 + at
        nbytes = 2 * count
        code += bytes([0xA9, cg, 0x8D, 0x21, 0x21])  # lda #cg; sta CGADD
        code += bytes([0xA2, 0x00, 0x00])  # ldx #0
        loop = bytearray([0xBD, address & 0xFF, address >> 8])  # lda address,x
        if xor:
            loop += bytes([0x49, xor])  # eor #xor
        loop += bytes([0x8D, 0x22, 0x21, 0xE8])  # sta CGDATA; inx
        loop += bytes([0xE0, nbytes & 0xFF, nbytes >> 8])  # cpx #nbytes
        loop += bytes([0xD0, (-(len(loop) + 2)) & 0xFF])  # bne loop
        code += loop
    # The word changed at run time.
    code += bytes([0xA9, CHANGED_WORD, 0x8D, 0x21, 0x21])
    code += bytes([0xA9, CHANGED_VALUE & 0xFF, 0x8D, 0x22, 0x21, 0xA9, CHANGED_VALUE >> 8, 0x8D, 0x22, 0x21])
    # Zeros from word 112 to the end: the power-on contents are not the program's.
    zeros = 2 * (256 - 112)
    code += bytes([0xA9, 112, 0x8D, 0x21, 0x21, 0xA2, 0x00, 0x00])
    code += bytes([0x9C, 0x22, 0x21, 0xE8, 0xE0, zeros & 0xFF, zeros >> 8, 0xD0, 0xF7])  # stz CGDATA loop
    # Screen on at full brightness, then wait forever.
    code += bytes([0xA9, 0x0F, 0x8D, 0x00, 0x21, 0x80, 0xFE])
    rti = len(code)
    code += bytes([0x40])
    assert len(code) < 0x1000
    rom[0 : len(code)] = code

    # The internal header at 0x7FC0: title, LoROM, 64 KiB, the cartridge RAM asked for.
    lorom.finish(rom, b"QUILLO STATE TEST", rti=rti, ram_kib=args.ram)
    sys.stdout.buffer.write(bytes(rom))


if __name__ == "__main__":
    main()
