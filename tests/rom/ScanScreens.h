// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// A ROM whose palettes stand the way games keep them, and the screens drawn from them as an
// emulator shows them, plain and in the forms a user's copy takes: scaled, with neighbouring
// pixels blended, lossy. Every palette the screens show is known with its first word and length.

#include "../palette/ScreenPictures.h"
#include "RomMaker.h"

#include <array>
#include <set>

namespace scantest {

using romtest::Bytes;
using screentest::Screen;
using screentest::Words;

// Colour words none of which was given before: $0000 and bit 15 never, channels spread.
class WordMaker {
public:
    explicit WordMaker(std::uint32_t seed) : m_x(seed) { }
    Words next(std::size_t n)
    {
        Words words;
        while (words.size() < n) {
            m_x = m_x * 1664525u + 1013904223u;
            const auto w = static_cast<std::uint16_t>((m_x >> 9) & 0x7FFF);
            if (w != 0 && m_used.insert(w).second)
                words.push_back(w);
        }
        return words;
    }
    // A palette: colour 0 as given, then 15 new colours.
    Words palette(std::uint16_t colour0)
    {
        Words words { colour0 };
        const Words rest = next(15);
        words.insert(words.end(), rest.begin(), rest.end());
        return words;
    }

private:
    std::uint32_t m_x;
    std::set<std::uint16_t> m_used;
};

struct Expected {
    std::size_t offset;
    std::size_t window;
};

// The palettes, their neighbours and what stands before them:
// - the backdrop's palette, whose colour 0 every screen shows where nothing is drawn, after a
//   word with bit 15 set ($8213, no colour);
// - a group of 8 palettes loaded together (128 words at an odd offset), of which 1 to 4 and 6
//   are shown;
// - a 256-colour palette (8-bit graphics), its colour 0 the backdrop of its own screen;
// - a palette followed by one that shares 3 of its words;
// - a palette whose colour 0 is $0000 after a run of $0000, and one after words with bit 15 set.
struct ScanRom {
    static constexpr std::size_t BackdropAt = 0x10000;
    static constexpr std::size_t GroupAt = 0x20001;
    static constexpr std::array<bool, 8> GroupShown { false, true, true, true, true, false, true, false };
    static constexpr std::size_t WideAt = 0x30000;
    static constexpr std::size_t NextAt = 0x40000;
    static constexpr std::size_t SharingAt = NextAt + 32;
    static constexpr std::size_t ZeroRunAt = 0x50000;
    static constexpr std::size_t FlaggedAt = 0x50100;

    WordMaker maker { 29 };
    Words backdrop = maker.palette(0x1CE7);
    std::array<Words, 8> group;
    Words wide;
    Words next = maker.palette(0x0000);
    Words sharing;
    Words zeroRun = maker.palette(0x0000);
    Words flagged = maker.palette(0x0000);
    Bytes data = romtest::makeRom({ romtest::Map::Lo, 0x100000 });

    ScanRom()
    {
        for (Words &p : group)
            p = maker.palette(0x0000);
        wide = maker.next(256);
        sharing = maker.palette(0x0000);
        sharing[3] = next[5];
        sharing[8] = next[9];
        sharing[14] = next[2];
        romtest::putWords(data, BackdropAt - 2, { 0x8213 });
        romtest::putWords(data, BackdropAt, backdrop);
        for (std::size_t p = 0; p < group.size(); ++p)
            romtest::putWords(data, GroupAt + 32 * p, group[p]);
        romtest::putWords(data, WideAt, wide);
        romtest::putWords(data, NextAt, next);
        romtest::putWords(data, SharingAt, sharing);
        romtest::putWords(data, ZeroRunAt - 24, Words(12, 0x0000));
        romtest::putWords(data, ZeroRunAt, zeroRun);
        romtest::putWords(data, FlaggedAt - 6, { 0x0000, 0x8213, 0xFFFF });
        romtest::putWords(data, FlaggedAt, flagged);
    }

    // The hits the game screen must give: each shown palette or run of shown palettes of the
    // group, whole, at its first word.
    static std::vector<Expected> gameHits()
    {
        return { { BackdropAt, 16 }, { GroupAt + 32, 64 }, { GroupAt + 6 * 32, 16 }, { NextAt, 16 }, { ZeroRunAt, 16 },
            { FlaggedAt, 16 } };
    }

    // A game's screen: the backdrop in colour 0 of the first palette wherever nothing is drawn,
    // and a tile of 8 x 8 pixels for each colour 1 to 15 of the palettes shown.
    Screen gameScreen(const palette::ScreenCurve &curve) const
    {
        Screen s;
        s.fill(0, 0, 256, 224, curve, backdrop[0]);
        std::vector<const Words *> shown { &backdrop };
        for (std::size_t p = 0; p < group.size(); ++p)
            if (GroupShown[p])
                shown.push_back(&group[p]);
        shown.push_back(&next);
        shown.push_back(&zeroRun);
        shown.push_back(&flagged);
        int cell = 0;
        for (const Words *p : shown) {
            for (std::size_t k = 1; k < 16; ++k, ++cell)
                s.fill(2 + (cell % 21) * 12, 2 + (cell / 21) * 12, 8, 8, curve, (*p)[k]);
        }
        return s;
    }

    // A picture of 8-bit graphics: the 256 colours, colour 0 the backdrop, in cells of 16 x 14.
    Screen wideScreen(const palette::ScreenCurve &curve) const
    {
        Screen s;
        for (std::size_t k = 0; k < 256; ++k)
            s.fill(static_cast<int>(k % 16) * 16, static_cast<int>(k / 16) * 14, 16, 14, curve, wide[k]);
        return s;
    }
};

} // namespace scantest
