// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "palette/PictureColors.h"
#include "palette/ScreenCurve.h"
#include "rom/PaletteScan.h"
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
    // Its first colour 0 is the backdrop, which a screen shows wherever nothing is drawn.
    bool backdrop = false;
};

// A hit of the scan as a palette of the picture, its first colour 0 the backdrop where the scan
// found the picture showing it.
PaletteRange rangeOf(const rom::ScanHit &hit);

// A place of a palette and the word it held when the palette was found.
struct PlacedWord {
    std::size_t offset = 0;
    std::uint16_t word = 0;
};

// The places of `ranges` in their order with their words in `data`: a palette's words 1 to
// window - 1 (its colour 0 is transparent on screen), after its colour 0 where that is the
// backdrop; those past the data's end left out.
std::vector<PlacedWord> paletteWords(rom::ByteView data, std::span<const PaletteRange> ranges);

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
    // `scanned` (the ROM the palettes were found in) is that word. The places are those of
    // paletteWords; bit 15 is not looked at, and $0000 and places past the data's end never
    // explain a pixel.
    PictureRecolor(const palette::PixelView &picture, const palette::ScreenCurve &curve, rom::ByteView scanned,
        std::span<const PaletteRange> ranges);
    // The same from the places and their words as paletteWords read them, in their order.
    PictureRecolor(
        const palette::PixelView &picture, const palette::ScreenCurve &curve, std::span<const PlacedWord> places);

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

    // The same in two steps, for a view that redraws only what an edit changed: what each
    // place gives from `current`, then the pixels inside `box` drawn with it.
    struct PlaceColours {
        std::vector<std::uint32_t> keep; // per place + 1: the bits of the pixel kept
        std::vector<std::uint32_t> add; // and the colour put in
        bool operator==(const PlaceColours &) const = default;
    };
    PlaceColours placeColours(rom::ByteView current) const;
    void draw(const PlaceColours &colours, const PixelBox &box, std::uint32_t *out, std::size_t stride) const;
    PixelBox changedBox(const PlaceColours &before, const PlaceColours &after) const;
    PixelBox whole() const { return { 0, 0, m_width, m_height }; }

private:
    void tie(const palette::PixelView &picture, std::span<const PlacedWord> places);

    palette::ScreenCurve m_curve;
    std::size_t m_width = 0;
    std::size_t m_height = 0;
    std::vector<std::uint32_t> m_original; // width * height, tightly packed
    std::vector<std::uint16_t> m_placeOf; // per pixel: 0, or 1 + its place
    std::vector<std::size_t> m_places;
    std::vector<std::uint64_t> m_pixels;
    std::vector<PixelBox> m_boxes;
    std::uint64_t m_explained = 0;
};

// The box of the pixels that differ between two images of `width` x `height` (rows `stride`
// pixels apart in both).
PixelBox differingBox(
    const std::uint32_t *a, const std::uint32_t *b, std::size_t width, std::size_t height, std::size_t stride);

} // namespace gfx
