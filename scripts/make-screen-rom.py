#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 The Quillo developers
"""Writes a 512 KiB LoROM image that draws one still screen from palettes at known ROM offsets,
and a JSON file that says where each palette stands and which of its colours the screen shows:
the test screens whose emulator screenshots measure how well a scan finds a picture's palettes
(scripts/make-real-screens.sh runs them). Every palette, tile, tile map and sprite table is
copied by DMA from the ROM, as a game loads them; the ROM around them is code-like bytes, tile
data, text and tables of words, with shades of the shown palettes that the screen does not load.

Kinds of screen (--kind):
  game  mode 1: a background of 4-bit tiles drawn from 5 of a group of 8 palettes loaded as one
        run of 128 words (its first colour 0 the backdrop), and 16 x 16 sprites drawn from 3 or 4
        of a group of 8 sprite palettes loaded as one run
  text  mode 0: 2-bit tiles drawn from 4-colour palettes, three of them loaded one by one from
        apart in the ROM and four loaded as one run of 16 words, and sprites from a group of 4
        palettes
  wide  mode 3: 8-bit tiles drawn from one 256-colour palette loaded as one run of 256 words

  make-screen-rom.py --kind KIND --seed N --rom OUT.sfc --truth OUT.json [--size KIB]
(KIB: 64 to 4096, a power of two; 512 by default)
The JSON: {"kind", "seed", "palettes": [{"offset", "length", "palette", "words": [...],
"shown": [...]}]}: each run as loaded, `palette` the words of each of its palettes, `shown` per
word whether the screen shows it (colour 0 only where it is the backdrop)."""
import argparse
import json
import random

import lorom

BANK = 0x8000
SIZE = 0x80000  # --size sets it


def rgb5(r, g, b):
    c = lambda v: max(0, min(31, v))
    return c(r) | (c(g) << 5) | (c(b) << 10)


def game_palette(rng, colour0, size=16):
    """A palette as games draw them: colour 0 given, then ramps of shades of a few hues."""
    p = [colour0]
    while len(p) < size:
        r, g, b = rng.randrange(32), rng.randrange(32), rng.randrange(32)
        ramp = 2 + rng.randrange(5)
        for k in range(ramp):
            if len(p) == size:
                break
            step = 4 * k
            p.append(rgb5(r - 8 + step, g - 8 + step, b - 8 + step))
        if rng.randrange(8) == 0 and len(p) < size:
            p.append(0x7FFF if rng.randrange(2) else 0x0000)
    return p


class Rom:
    def __init__(self, rng):
        self.rng = rng
        self.bytes = bytearray(SIZE)
        self.taken = [(0, BANK)]  # the code's bank
        at = BANK
        while at < SIZE:
            length = min(SIZE - at, 256 + rng.randrange(8192))
            kind = rng.randrange(4)
            for k in range(length):
                if kind == 0:
                    v = rng.randrange(256)  # code, compressed data
                elif kind == 1:
                    v = rng.randrange(256) if rng.randrange(3) == 0 else 0  # tiles
                elif kind == 2:
                    v = 0x20 + rng.randrange(0x5F)  # text
                else:
                    v = rng.randrange(0x20) if k % 2 else rng.randrange(256)  # words
                self.bytes[at + k] = v
            at += length

    def take(self, length, aligned=None):
        """A free place of `length` bytes within one bank (DMA does not cross banks)."""
        while True:
            at = BANK + self.rng.randrange(SIZE - BANK - length - 64)
            if aligned is None:
                if self.rng.randrange(2):
                    at &= ~1
                if self.rng.randrange(2):
                    at &= ~0x1F
            elif aligned:
                at &= ~1
            if at // BANK != (at + length + 32) // BANK:
                continue
            if all(at + length + 64 <= a or at >= b + 64 for a, b in self.taken):
                self.taken.append((at, at + length))
                return at

    def put_words(self, at, words):
        for i, w in enumerate(words):
            self.bytes[at + 2 * i] = w & 0xFF
            self.bytes[at + 2 * i + 1] = w >> 8

    def put(self, data, aligned=None):
        at = self.take(len(data), aligned)
        self.bytes[at : at + len(data)] = data
        return at

    def put_palettes(self, words):
        """A run of palette words, after a run of $0000, words with bit 15 set, or data as it
        is; returns its offset."""
        at = self.take(16 + 2 * len(words))
        before = self.rng.randrange(3)
        if before == 0:
            self.put_words(at, [0] * 8)
        elif before == 1:
            self.put_words(at, [0x8213, 0xFFFF, 0x8000, 0xC0DE, 0x8213, 0x9999, 0xFFFF, 0x8421])
        self.put_words(at + 16, words)
        return at + 16


def tile_bytes(pixels, bpp):
    """The planar tile of 8 x 8 colour indices (rows of 8)."""
    out = bytearray(8 * bpp)
    for plane in range(bpp):
        base = 16 * (plane // 2)
        for y in range(8):
            bits = 0
            for x in range(8):
                bits |= ((pixels[y][x] >> plane) & 1) << (7 - x)
            out[base + 2 * y + (plane & 1)] = bits
    return bytes(out)


def blocky(rng, pick):
    """A tile of 2 x 2 blocks, each block's colour index from `pick`."""
    t = [[0] * 8 for _ in range(8)]
    for by in range(0, 8, 2):
        for bx in range(0, 8, 2):
            v = pick()
            for y in (by, by + 1):
                for x in (bx, bx + 1):
                    t[y][x] = v
    return t


class Program:
    """65816 code: 8-bit A, 16-bit X, the screen off while the PPU is set up by DMA."""

    def __init__(self):
        # sei; clc; xce; rep #$10; sep #$20; force blank
        self.code = bytearray([0x78, 0x18, 0xFB, 0xC2, 0x10, 0xE2, 0x20])
        self.reg(0x2100, 0x8F)

    def reg(self, address, value):
        self.code += bytes([0xA9, value & 0xFF, 0x8D, address & 0xFF, address >> 8])  # lda #; sta abs

    def reg16(self, address, value):
        self.code += bytes([0xA2, value & 0xFF, value >> 8, 0x8E, address & 0xFF, address >> 8])  # ldx #; stx

    def dma(self, offset, length, mode, target):
        assert 0 < length <= 0x8000 and offset // BANK == (offset + length - 1) // BANK
        self.reg(0x4300, mode)
        self.reg(0x4301, target)
        self.reg16(0x4302, 0x8000 + offset % BANK)
        self.reg(0x4304, offset // BANK)
        self.reg16(0x4305, length)
        self.reg(0x420B, 1)

    def cgram(self, index, offset, words):
        self.reg(0x2121, index)
        self.dma(offset, 2 * words, 0x00, 0x22)

    def vram(self, word, offset, length):
        self.reg(0x2115, 0x80)
        self.reg16(0x2116, word)
        self.dma(offset, length, 0x01, 0x18)

    def oam(self, offset):
        self.reg16(0x2102, 0)
        self.dma(offset, 544, 0x00, 0x04)

    def finish(self):
        self.reg(0x2100, 0x0F)
        self.code += bytes([0x80, 0xFE])  # bra self
        return bytes(self.code)


def tilemap(entries):
    """32 x 32 entries (rows of 32): tile number, palette."""
    out = bytearray()
    for row in entries:
        for tile, pal in row:
            v = tile | (pal << 10)
            out += bytes([v & 0xFF, v >> 8])
    return bytes(out)


def oam_table(sprites):
    """Sprites (x, y, tile, palette), all 16 x 16 and in front; the rest off the screen."""
    low = bytearray()
    high = bytearray(32)
    for i in range(128):
        if i < len(sprites):
            x, y, tile, pal = sprites[i]
            low += bytes([x, y, tile & 0xFF, (tile >> 8) | (pal << 1) | 0x30])
            high[i // 4] |= 2 << (2 * (i % 4))
        else:
            low += bytes([0, 240, 0, 0])
    return bytes(low + high)


def render_bg(entries, tiles, colour_base, shown):
    """Marks the colours the background shows: tiles[tile] is 8 x 8 indices, entries 28 rows."""
    screen = [[None] * 256 for _ in range(224)]
    for ty in range(28):
        for tx in range(32):
            tile, pal = entries[ty][tx]
            t = tiles[tile]
            for y in range(8):
                for x in range(8):
                    if t[y][x]:
                        screen[8 * ty + y][8 * tx + x] = colour_base(pal) + t[y][x]
    return screen


def add_sprites(screen, sprites, obj_tiles, shift):
    out = [row[:] for row in screen]
    for x0, y0, tile, pal in reversed(sprites):  # the first sprite in front
        for part, (dx, dy) in enumerate(((0, 0), (8, 0), (0, 8), (8, 8))):
            t = obj_tiles[tile + (part % 2) + 16 * (part // 2)]
            for y in range(8):
                for x in range(8):
                    sy, sx = y0 + dy + y + shift, x0 + dx + x
                    if t[y][x] and 0 <= sy < 224 and 0 <= sx < 256:
                        out[sy][sx] = 128 + 16 * pal + t[y][x]
    return out


def shown_colours(screens):
    """The colour indices every rendering shows (the backdrop, index 0, where no pixel is)."""
    sets = []
    for screen in screens:
        s = set()
        for row in screen:
            for v in row:
                s.add(0 if v is None else v)
        sets.append(s)
    return set.intersection(*sets)


def make(kind, seed):
    rng = random.Random(seed * 7919 + {"game": 1, "text": 2, "wide": 3}[kind])
    rom = Rom(rng)
    prog = Program()
    cgram = [None] * 256  # (run number, word in run) per colour index
    runs = []  # [offset, words, palette]
    backdrop = rgb5(rng.randrange(8), rng.randrange(8), rng.randrange(12))

    def load(index, words, palette):
        at = rom.put_palettes(words)
        prog.cgram(index, at, len(words))
        for k in range(len(words)):
            cgram[index + k] = (len(runs), k)
        runs.append([at, words, palette])

    def decoys(source, count):
        # Shades of the loaded palettes and palettes sharing a few of their colours.
        for _ in range(count):
            d = game_palette(rng, 0)
            src = rng.choice(source)
            for k in range(1, 16):
                if rng.randrange(5) == 0:
                    d[k] = src[k % len(src)]
            if rng.randrange(3) == 0:  # a shade: every colour a level or two off
                d = [0] + [rgb5((w & 31) + 1, ((w >> 5) & 31) - 1, (w >> 10) + 1) for w in src[1:16]]
            rom.put_palettes(d[:16])

    obj_tiles = [[[0] * 8 for _ in range(8)] for _ in range(64)]
    sprites = []
    if kind == "wide":
        p = game_palette(rng, backdrop, 256)
        load(0, p, 256)
        tiles = [blocky(rng, lambda: rng.randrange(256)) for _ in range(64)]
        tiles[0] = [[0] * 8 for _ in range(8)]
        prog.vram(0, rom.put(b"".join(tile_bytes(t, 8) for t in tiles), True), 64 * 64)
        entries = [[(rng.randrange(1, 64), 0) for _ in range(32)] for _ in range(32)]
        for ty in range(28, 32):
            entries[ty] = [(0, 0)] * 32
        prog.vram(0x7000, rom.put(tilemap(entries), True), 2048)
        prog.reg(0x2105, 0x03)
        prog.reg(0x2107, 0x70)
        prog.reg(0x210B, 0x00)
        prog.reg(0x212C, 0x01)
        screen = render_bg(entries, tiles, lambda pal: 0, None)
        screens = [screen]
        decoys([p[16 * b : 16 * b + 16] for b in range(16)], 12)
    else:
        if kind == "game":
            bg = [game_palette(rng, backdrop if q == 0 else 0) for q in range(8)]
            load(0, sum(bg, []), 16)
            used = [0] + sorted(rng.sample(range(1, 8), 4))
            bpp, base = 4, (lambda pal: 16 * pal)
            colours = 16
        else:
            small = [game_palette(rng, backdrop if q == 0 else 0, 4) for q in range(8)]
            for q in range(3):
                load(4 * q, small[q], 4)
            load(16, sum(small[4:8], []), 4)
            small[3] = [0] * 4
            used = [0, 1, 2, 4, 5, 6, 7]
            bpp, base = 2, (lambda pal: 4 * pal)
            colours = 4
        # Designs: tiles drawing all of a palette's colours or a part of them.
        tiles = [[[0] * 8 for _ in range(8)]]
        design = {}
        for pal in used:
            reach = colours - 1 if rng.randrange(3) else max(2, (colours - 1) * 2 // 3)
            design[pal] = []
            for _ in range(4):
                design[pal].append(len(tiles))
                tiles.append(blocky(rng, lambda: 0 if rng.randrange(6) == 0 else 1 + rng.randrange(reach)))
        tile_data = b"".join(tile_bytes(t, bpp) for t in tiles)
        prog.vram(0, rom.put(tile_data, True), len(tile_data))
        entries = []
        for ty in range(32):
            row = []
            for tx in range(32):
                if ty >= 28 or rng.randrange(4) == 0:
                    row.append((0, 0))
                else:
                    pal = used[(ty // 4 + tx // 8) % len(used)]
                    row.append((rng.choice(design[pal]), pal))
            entries.append(row)
        prog.vram(0x7000, rom.put(tilemap(entries), True), 2048)
        # Sprites: a group of palettes loaded as one run, some of them drawn.
        group = 8 if kind == "game" else 4
        obj = [game_palette(rng, 0) for _ in range(group)]
        load(128, sum(obj, []), 16)
        drawn = sorted(rng.sample(range(group), 3 if kind == "text" else 3 + rng.randrange(2)))
        for s in range(8):
            for part in range(4):
                obj_tiles[(s // 8) * 32 + (s % 8) * 2 + part % 2 + 16 * (part // 2)] = blocky(
                    rng, lambda: 0 if rng.randrange(8) == 0 else 1 + rng.randrange(15)
                )
        for n in range(10):
            s = rng.randrange(8)
            sprites.append((8 + rng.randrange(224), 8 + rng.randrange(192), (s // 8) * 32 + (s % 8) * 2, drawn[n % len(drawn)]))
        obj_data = b"".join(tile_bytes(t, 4) for t in obj_tiles)
        prog.vram(0x4000, rom.put(obj_data, True), len(obj_data))
        prog.oam(rom.put(oam_table(sprites), True))
        prog.reg(0x2101, 0x02)
        prog.reg(0x2105, 0x01 if kind == "game" else 0x00)
        prog.reg(0x2107, 0x70)
        prog.reg(0x210B, 0x00)
        prog.reg(0x212C, 0x11)
        bgscreen = render_bg(entries, tiles, base, None)
        screens = [add_sprites(bgscreen, sprites, obj_tiles, shift) for shift in (0, 1)]
        decoys(obj + (bg if kind == "game" else []), 20)
    for address in (0x210D, 0x210E):  # BG1 scroll 0
        prog.reg(address, 0)
        prog.reg(address, 0)
    code = prog.finish()
    assert len(code) < 0x7000
    rom.bytes[0 : len(code)] = code

    shown = shown_colours(screens)
    truth = []
    for r, (at, words, palette) in enumerate(runs):
        flags = [False] * len(words)
        for index, place in enumerate(cgram):
            if place and place[0] == r and index in shown:
                flags[place[1]] = True
        truth.append({"offset": at, "length": len(words), "palette": palette, "words": words, "shown": flags})

    header(rom.bytes, b"QUILLO SCREEN " + kind.upper().encode())
    return bytes(rom.bytes), {"kind": kind, "seed": seed, "palettes": truth}


def header(rom, title):
    rti = 0x7F00
    rom[rti] = 0x40
    lorom.finish(rom, title, rti=rti)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--kind", choices=("game", "text", "wide"), required=True)
    parser.add_argument("--seed", type=int, required=True)
    parser.add_argument("--rom", required=True)
    parser.add_argument("--truth", required=True)
    parser.add_argument("--size", type=int, default=512)
    args = parser.parse_args()
    if args.size < 64 or args.size > 4096 or args.size & (args.size - 1):
        parser.error("--size takes a power of two from 64 to 4096")
    global SIZE
    SIZE = 1024 * args.size
    rom, truth = make(args.kind, args.seed)
    with open(args.rom, "wb") as f:
        f.write(rom)
    with open(args.truth, "w") as f:
        json.dump(truth, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
