// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "palette/ScreenCurve.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

// The colours a picture shows, counted, and the console words they stand for under a screen
// curve.
namespace palette {

// A picture's pixels as the core reads them: 0xAARRGGBB each (the layout of Qt's 32-bit
// formats), rows `stride` pixels apart. A pixel whose alpha is 0 is not shown and not counted.
struct PixelView {
    const std::uint32_t *pixels = nullptr;
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t stride = 0;
};

struct ColorCount {
    ColorValue color = 0; // 0x00BBGGRR
    std::uint64_t pixels = 0;
    bool operator==(const ColorCount &) const = default;
};
// Each distinct shown colour once with its number of pixels, in order of colour value.
std::vector<ColorCount> countColors(const PixelView &picture);
std::vector<ColorValue> colorsOf(std::span<const ColorCount> counts);

struct WordCount {
    SnesWord word = 0;
    std::uint64_t pixels = 0;
    bool operator==(const WordCount &) const = default;
};
struct PictureWords {
    // Each distinct word once, in order, with the pixels of all the colours that give it.
    std::vector<WordCount> words;
    // Every shown pixel of the picture.
    std::uint64_t pixels = 0;
};
PictureWords wordsUnder(const ScreenCurve &curve, std::span<const ColorCount> counts);

} // namespace palette
