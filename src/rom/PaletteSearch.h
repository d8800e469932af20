// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/Progress.h"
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
    // Any order: the bytes of each piece of the data searched side by side (0: chosen by the
    // data's size and the processors); the answer is the same for every size.
    std::size_t pieceBytes = 0;
};

struct SearchHit {
    std::size_t offset = 0; // ROM offset of the first matched word
    std::size_t span = 0; // words from the first matched word to the last
    std::size_t matched = 0; // picks matched one to one, never more than the span
};

struct SearchResult {
    std::vector<SearchHit> hits; // best first: most matched, tightest span, even offsets, lowest offset
    std::size_t total = 0; // every hit, also those past the list's limit
    bool cancelled = false; // stopped when asked: the hits are of part of the data only
};

// True when `word` is within the tolerance of `pick` in each 5-bit channel (and bit 15 agrees
// unless ignored).
bool wordMatches(std::uint16_t word, std::uint16_t pick, const SearchOptions &options);

// Searches `data` for `picks`. In order, a hit is every place where the picks stand one after
// the other. In any order, a hit is the tightest run of words, no longer than the window, that
// holds the most distinct picks (at least the minimum), each ROM word counted for one pick at
// most and each pick once (a maximum matching, so a word that a tolerance or an ignored bit 15
// lets match several picks counts once); of runs that overlap only the best is a hit. Even offsets are searched first,
// then odd ones. The list holds the best `options.limit`. `progress`, when given, is told of the
// byte positions passed and can stop the search.
//
// The work is one pass over the data. In order with no tolerance it is memchr's for one byte
// of the sequence plus a check at each place found; in any order each word that matches some
// pick costs one search over alternating paths, bounded by the picks it can reach: at worst
// about min(picks, window) times the picks a word matches (up to 125 with a tolerance of 2), and
// a few steps where the words do not compete for the same picks.
SearchResult searchPalette(ByteView data, const std::vector<std::uint16_t> &picks, const SearchOptions &options,
    files::Progress *progress = nullptr);

// How many distinct picks stand among the `span` words from `offset` now, matched one to one
// as the search matches them (words past the data's end count as none): a hit's matched count,
// kept true after the words were edited.
std::size_t matchedIn(ByteView data, std::size_t offset, std::size_t span, const std::vector<std::uint16_t> &picks,
    const SearchOptions &options);

// True when `hit` is listed before `other`.
bool ranksBefore(const SearchHit &hit, const SearchHit &other);

} // namespace rom
