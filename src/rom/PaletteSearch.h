// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "rom/RomHeader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// Finding colour words in ROM data: as one contiguous sequence (what a hex editor finds), or
// every chosen word inside one palette-sized window in any order, at both byte alignments, with
// a tolerance per 5-bit channel for colours taken from a colour-corrected screenshot.
namespace rom {

// The hits a search lists unless asked for another number: as many as a list on the screen
// is of use with.
inline constexpr std::size_t HitListLimit = 1000;

struct SearchOptions {
    bool anyOrder = false;
    // Any order: the window in words (a palette: 4, 8, 16 or 256).
    std::size_t window = 16;
    // Levels of difference allowed per 5-bit channel: 0, 1 or 2.
    int tolerance = 0;
    // Bit 15 of a ROM word is not part of the colour; when false it must equal the pick's.
    bool ignoreBit15 = true;
    // Any order: the fewest distinct picks a hit must hold (0: all of them).
    std::size_t minimumMatched = 0;
    // The most hits listed, the best ones; every hit is counted.
    std::size_t limit = HitListLimit;
};

struct SearchHit {
    std::size_t offset = 0; // ROM offset of the first matched word
    std::size_t span = 0; // words from the first matched word to the last
    std::size_t matched = 0; // picks matched one to one, never more than the span
};

struct SearchResult {
    std::vector<SearchHit> hits; // best first: most matched, tightest span, even offsets, lowest offset
    std::size_t total = 0; // every hit, also those past the list's limit
};

// True when `word` is within the tolerance of `pick` in each 5-bit channel (and bit 15 agrees
// unless ignored).
bool wordMatches(std::uint16_t word, std::uint16_t pick, const SearchOptions &options);

// Searches `data` for `picks`. In order, a hit is every place where the picks stand one after
// the other. In any order, a hit is the tightest run of words, no longer than the window, that
// holds the most distinct picks (at least the minimum), each ROM word counted for one pick at
// most and each pick once (a maximum matching, so a word that a tolerance or an ignored bit 15
// lets match several picks counts once); of runs that overlap only the best is a hit. Even offsets are searched first,
// then odd ones. The list holds the best `options.limit`.
SearchResult searchPalette(ByteView data, const std::vector<std::uint16_t> &picks, const SearchOptions &options);

// How many distinct picks stand among the `span` words from `offset` now (words past the data's
// end count as none): a hit's matched count, kept true after the words were edited.
std::size_t matchedIn(ByteView data, std::size_t offset, std::size_t span, const std::vector<std::uint16_t> &picks,
    const SearchOptions &options);

// True when `hit` is listed before `other`.
bool ranksBefore(const SearchHit &hit, const SearchHit &other);

} // namespace rom
