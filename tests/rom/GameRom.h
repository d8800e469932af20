// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// The ROM of the game screen that the tests draw (ScreenPictures.h): its palettes at known
// offsets among decoys.

#include "../palette/ScreenPictures.h"
#include "RomMaker.h"

namespace romtest {

using screentest::GameScreen;
using screentest::Words;

// A 1 MiB ROM holding the game screen's three palettes (the sprite's at an odd offset) and two
// decoys: six of the background's words in another order among words the screen does not show,
// and a palette that shares three words with the screen.
struct GameRom {
    static constexpr std::size_t BackgroundAt = 0x20000;
    static constexpr std::size_t SpriteAt = 0x30001;
    static constexpr std::size_t ScoreAt = 0x40000;
    static constexpr std::size_t ShuffledAt = 0x50000;
    static constexpr std::size_t SharingAt = 0x60000;
    Bytes data = makeRom({ Map::Lo, 0x100000 });

    static std::uint16_t unshown(int k) { return static_cast<std::uint16_t>(0x4000 | (k * 0x0123)); }

    GameRom()
    {
        const Words bg = GameScreen::background();
        putWords(data, BackgroundAt, bg);
        putWords(data, SpriteAt, GameScreen::sprite());
        putWords(data, ScoreAt, GameScreen::score());
        Words shuffled { 0x0000 };
        for (int k = 1; k < 16; ++k)
            shuffled.push_back(k % 2 == 0 && k <= 12 ? bg[static_cast<std::size_t>(13 - k)] : unshown(k));
        putWords(data, ShuffledAt, shuffled);
        Words sharing { 0x0000 };
        for (int k = 1; k < 16; ++k)
            sharing.push_back(unshown(k + 20));
        sharing[4] = bg[9];
        sharing[9] = GameScreen::sprite()[3];
        sharing[12] = GameScreen::score()[2];
        putWords(data, SharingAt, sharing);
    }
};

} // namespace romtest
