// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "palette/PictureColors.h"
#include "palette/ScreenCurve.h"
#include "rom/RomHeader.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// A picture redrawn with a ROM's words: each pixel that a found palette explains is tied to the
// ROM place of its word (pixel to place), then drawn with whatever word that place holds now
// (place to colour), so an edit shows on the picture it came from.
namespace gfx {

// A palette in the ROM: `window` words from `offset`, its colour 0 first.
struct PaletteRange {
    std::size_t offset = 0;
    std::size_t window = 16;
};

// A box of a picture's pixels, right and bottom past its last column and row.
struct PixelBox {
    std::size_t left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    void add(std::size_t x, std::size_t y);
    void add(const PixelBox &other);
};

class PictureRecolor {
public:
    // Pixel to place: each shown pixel's colour as a word under `curve` (the curve the picture
    // was shown with), at the first place among `ranges` in their order whose word in
    // `scanned` (the ROM the palettes were found in) is that word. A palette's places are its
    // words 1 to window - 1, as the scan counts them (its colour 0 is transparent on screen);
    // bit 15 is not looked at, and $0000 and places past the data's end never explain a pixel.
    PictureRecolor(const palette::PixelView &picture, const palette::ScreenCurve &curve, rom::ByteView scanned,
        std::span<const PaletteRange> ranges);

    std::size_t width() const { return m_width; }
    std::size_t height() const { return m_height; }
    // The ROM offset of each place that explains a pixel, in the order of the ranges.
    const std::vector<std::size_t> &places() const { return m_places; }
    // The pixels a place explains, and their box.
    std::uint64_t pixelsOf(std::size_t place) const { return m_pixels[place]; }
    const PixelBox &boxOf(std::size_t place) const { return m_boxes[place]; }
    // Every pixel explained.
    std::uint64_t explained() const { return m_explained; }
    // The place that explains a pixel, if any.
    std::optional<std::size_t> placeAt(std::size_t x, std::size_t y) const;

    // Place to colour: the picture into `out` (width() x height() pixels 0xAARRGGBB, rows
    // `stride` pixels apart), each explained pixel the colour through the curve of the word its
    // place holds in `current` (its alpha kept), every other pixel as it was.
    void draw(rom::ByteView current, std::uint32_t *out, std::size_t stride) const;
    // The box of the pixels whose colour differs between drawing with `before` and `after`.
    PixelBox changedBox(rom::ByteView before, rom::ByteView after) const;

private:
    std::uint32_t colourAt(rom::ByteView bytes, std::size_t place) const;

    const palette::ScreenCurve &m_curve;
    std::size_t m_width = 0;
    std::size_t m_height = 0;
    std::vector<std::uint32_t> m_original; // width * height, tightly packed
    std::vector<std::uint16_t> m_placeOf; // per pixel: 0, or 1 + its place
    std::vector<std::size_t> m_places;
    std::vector<std::uint64_t> m_pixels;
    std::vector<PixelBox> m_boxes;
    std::uint64_t m_explained = 0;
};

} // namespace gfx
