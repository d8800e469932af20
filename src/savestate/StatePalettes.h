// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "rom/RomHeader.h"
#include "savestate/ColorMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Each palette of a colour memory found in a ROM: the place in the ROM that each block of the
// colour memory was copied from. A 16-word block (the palette of 4-bit graphics) is found by its
// exact words; blocks that follow each other in colour memory and in the ROM are one hit (a
// group); a 16-word block the game changed at run time is found by its other words, which
// still stand in place, and marked partial; where a 16-word block is not found whole, each of
// its 4-word blocks (the palettes of 2-bit graphics) is sought by its exact words. Bit 15 of a
// word is no part of its colour and is not compared.
namespace savestate {

struct StatePaletteOptions {
    // The most hits listed; every hit is counted.
    std::size_t limit = 1000;
};

struct StatePaletteHit {
    std::size_t cgram = 0; // colour-memory word index of the hit's first word
    std::size_t words = 0; // colour-memory words it covers: 4, 16, or a group's
    std::size_t offset = 0; // ROM offset of the word that colour memory's first word came from
    // Words matched: every word for an exact hit; for a partial one the block's distinct words
    // that the ROM's 16 words from `offset` hold, one to one as the any-order search counts them.
    std::size_t matched = 0;
    std::size_t distinct = 0; // a partial hit's distinct words sought (for an exact hit: `words`)
    bool partial = false;
};

struct StatePaletteResult {
    std::vector<StatePaletteHit> hits; // in colour-memory order, then by offset
    std::size_t total = 0; // every hit, also those past the limit
    // The first words of the 16-word blocks that were sought and not found in any form.
    std::vector<std::size_t> notFound;
    // The first words of the blocks left out: all zeros or one colour (16-word blocks).
    std::vector<std::size_t> leftOut;
};

// A block is left out when it holds fewer distinct words (bit 15 aside) than this: one colour
// for a 16-word block; a 4-word block needs three, as two words alone stand by chance in any
// ROM's code.
inline constexpr std::size_t LeastDistinct16 = 2;
inline constexpr std::size_t LeastDistinct4 = 3;

// A partial hit holds all but at most a quarter (and at least one) of the block's distinct
// words, of a block of at least LeastDistinctPartial (fewer words stand together by chance).
inline constexpr std::size_t LeastDistinctPartial = 8;
std::size_t partialThreshold(std::size_t distinct);

// Finds each block of `memory` in `data` (ROM data, no copier header) in one pass over every
// byte offset.
StatePaletteResult findStatePalettes(rom::ByteView data, const ColorMemory &memory, const StatePaletteOptions &options);

} // namespace savestate
