// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "palette/PictureColors.h"
#include "rom/RomHeader.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// Every palette of a picture at once: the windows of ROM words that hold the picture's words,
// ranked by how much of each window the picture shows.
namespace rom {

struct ScanOptions {
    // Words a window holds: 16 for 4-bit graphics, 4 or 8 for 2-bit ones.
    std::size_t window = 16;
    // The fewest distinct words of the picture a window must hold (its colour 0 not counted).
    std::size_t atLeast = 3;
    // The most hits listed; every hit is counted.
    std::size_t limit = 1000;
};

struct ScanHit {
    std::size_t offset = 0; // ROM offset of the window's colour 0
    std::size_t window = 16;
    // The window's distinct words other than $0000 (bit 15 not looked at), its colour 0 not
    // counted, and how many of them the picture shows.
    std::size_t distinct = 0;
    std::size_t matched = 0;
    // The picture's pixels whose words those are.
    std::uint64_t pixels = 0;
    // Bit k set: the window's word k is one the picture shows.
    std::uint32_t matchedMask = 0;
    // The window's colour 0 is $0000, as palettes commonly store their transparent colour.
    bool zeroFirst = false;
};

struct ScanResult {
    std::vector<ScanHit> hits; // best first
    std::size_t total = 0; // every hit, also those past the limit
};

// Finds every window of `options.window` words, at every offset of both byte alignments, that
// holds at least `atLeast` of `words` (bit 15 of a ROM word is not part of its colour; $0000
// never counts). Windows whose shown words stand at the same places are one hit, at the one
// whose colour 0 is $0000 if any (the transparent colour as palettes commonly store it), then
// the best ranked, then the one nearest its words; a window that overlaps better hits is a hit
// only when it holds at least `atLeast` words at places that are not theirs.
ScanResult scanPalettes(ByteView data, std::span<const palette::WordCount> words, const ScanOptions &options);

// The offsets, in order, of the windows of `window` words (2 to 16) whose places 1 to window - 1
// hold at least `atLeast` of `words` (each place counted; bit 15 not looked at, $0000 never):
// the windows that scanPalettes measures.
std::vector<std::size_t> windowsHolding(
    ByteView data, std::span<const palette::WordCount> words, std::size_t window, std::size_t atLeast);

// True when `hit` is listed before `other`: the larger share of the window's distinct words
// that the picture shows, then more pixels explained, then more words matched, then a colour 0
// of $0000, then the lower offset.
bool scanRanksBefore(const ScanHit &hit, const ScanHit &other);

} // namespace rom
