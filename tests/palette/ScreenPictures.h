// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// Screenshots made by the tests: known palettes drawn through a screen curve, as an emulator
// shows them, so that every pixel's word is known. No game's picture goes into the repository.

#include "palette/PictureColors.h"
#include "palette/ScreenCurve.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace screentest {

using Words = std::vector<std::uint16_t>;

struct Screen {
    std::size_t width = 256;
    std::size_t height = 224;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(width * height, 0xFF000000u);

    palette::PixelView view() const { return { pixels.data(), width, height, width }; }

    // Fills a rectangle with a word's colour under `curve`; the parts outside the screen are
    // left out, as a sprite partly off the screen is.
    void fill(int x, int y, int w, int h, const palette::ScreenCurve &curve, std::uint16_t word)
    {
        const ColorValue c = curve.colorOf(word);
        const std::uint32_t argb = 0xFF000000u | static_cast<std::uint32_t>((c & 0xFF) << 16) | (c & 0xFF00)
            | static_cast<std::uint32_t>((c >> 16) & 0xFF);
        for (int yy = std::max(0, y); yy < std::min<int>(static_cast<int>(height), y + h); ++yy)
            for (int xx = std::max(0, x); xx < std::min<int>(static_cast<int>(width), x + w); ++xx)
                pixels[static_cast<std::size_t>(yy) * width + static_cast<std::size_t>(xx)] = argb;
    }
};

// The screen of a game: a background in bands of its palette's colours 1 to 15, a sprite of
// colours 1 to 15 in columns two pixels wide that stands half off the right edge (so colours 1 to
// 8 are shown), and a score's three colours in a few pixels.
struct GameScreen {
    static Words background()
    {
        Words w { 0x0000 };
        for (int k = 1; k < 16; ++k)
            w.push_back(static_cast<std::uint16_t>((2 * k) | ((31 - k) << 5) | ((k + 8) << 10)));
        return w;
    }
    static Words sprite()
    {
        Words w { 0x0000 };
        for (int k = 1; k < 16; ++k)
            w.push_back(static_cast<std::uint16_t>((31 - 2 * k) | ((2 * k) << 5) | (((k * 5) % 32) << 10)));
        return w;
    }
    // A 16-word palette of which only colours 1 to 3 are used; the rest is $0000.
    static Words score()
    {
        Words w(16, 0x0000);
        w[1] = 0x7FFF;
        w[2] = 0x03FF;
        w[3] = 0x0C63;
        return w;
    }

    static Screen draw(const palette::ScreenCurve &curve)
    {
        Screen s;
        const Words bg = background();
        for (int k = 1; k < 16; ++k)
            s.fill(0, (k - 1) * 15, 256, 15, curve, bg[static_cast<std::size_t>(k)]);
        const Words sp = sprite();
        for (int k = 1; k < 16; ++k)
            s.fill(240 + (k - 1) * 2, 100, 2, 32, curve, sp[static_cast<std::size_t>(k)]);
        const Words sc = score();
        for (int k = 1; k < 4; ++k)
            s.fill(8 + 6 * k, 8, 5, 7, curve, sc[static_cast<std::size_t>(k)]);
        return s;
    }
};

} // namespace screentest
