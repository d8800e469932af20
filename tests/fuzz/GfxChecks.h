// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// What must hold for any bytes as tiles and for any picture, ROM and palettes recoloured: the
// bytes come from a ROM file, the picture from a screenshot, the offsets and sizes from a user.
// Used by the libFuzzer target and by the bounded runs in the unit tests. Each returns false
// when a property fails.

#include "gfx/Recolor.h"
#include "gfx/Tiles.h"

#include <cstdint>
#include <span>
#include <vector>

namespace gfxtest {

// The first bytes choose the format, the offset (past the end too), the tiles and the columns;
// the rest are the ROM. Every index is one the format has, the tiles decoded are those that fit
// whole, and the drawn sheet has each pixel its index's colour or the empty one.
inline bool tilesHold(std::span<const std::uint8_t> input)
{
    if (input.size() < 5)
        return true;
    const gfx::TileFormat format = gfx::TileFormats[input[0] % gfx::TileFormats.size()];
    const std::span<const std::uint8_t> data = input.subspan(5);
    const std::size_t offset = (std::size_t { input[1] } << 4) % (data.size() + 64);
    const std::size_t count = 1 + input[2] % 64;
    const std::size_t columns = input[3] % 40; // 0 is taken as 1
    const gfx::TileSheet sheet = gfx::decodeTiles(data, offset, format, count, columns);
    const std::size_t fit = offset < data.size() ? (data.size() - offset) / gfx::tileBytes(format) : 0;
    if (sheet.tiles != std::min(count, fit) || sheet.columns == 0
        || sheet.indices.size() != sheet.width() * sheet.height())
        return false;
    for (const std::uint8_t index : sheet.indices)
        if (index >= gfx::tileColors(format))
            return false;
    gfx::ColorTable colors {};
    for (std::size_t i = 0; i < colors.size(); ++i)
        colors[i] = 0xFF000000u | static_cast<std::uint32_t>(i);
    std::vector<std::uint32_t> out(sheet.width() * sheet.height(), 0);
    gfx::drawSheet(sheet, colors, 0x12345678u, out.data(), sheet.width());
    for (std::size_t y = 0; y < sheet.height(); ++y)
        for (std::size_t x = 0; x < sheet.width(); ++x) {
            const std::uint32_t p = out[y * sheet.width() + x];
            const bool shown = sheet.tileAt(x, y).has_value();
            if (p != (shown ? colors[sheet.indices[y * sheet.width() + x]] : 0x12345678u))
                return false;
        }
    return true;
}

// The input as a picture (its pixels from the bytes), as the ROM scanned and the ROM now (each
// byte changed by the next), and a few palettes at offsets the bytes choose. A pixel nobody
// explains stays as it was, an explained one takes its place's word's colour with its alpha, and
// redrawing the changed box over the old drawing gives the new one.
inline bool recolourHolds(std::span<const std::uint8_t> input)
{
    if (input.size() < 8)
        return true;
    const palette::ScreenCurve &curve = palette::builtInCurve(palette::BuiltInCurves[input[0] % 4]);
    const std::size_t width = 1 + input[1] % 16;
    const std::size_t height = 1 + input[2] % 16;
    const std::span<const std::uint8_t> rom = input.subspan(3);
    std::vector<std::uint32_t> pixels(width * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        // Pixels of the ROM's words' colours where the bytes allow, so that palettes explain some.
        const std::size_t at = (2 * i) % (rom.size() - 1);
        const auto word = static_cast<std::uint16_t>(rom[at] | (rom[at + 1] << 8));
        pixels[i] = gfx::argbOf(curve.colorOf(word)) & (rom[i % rom.size()] % 5 == 0 ? 0x00FFFFFFu : 0xFFFFFFFFu);
    }
    std::vector<gfx::PaletteRange> ranges;
    for (std::size_t k = 0; k < 4; ++k)
        ranges.push_back({ (std::size_t { input[3 + k] } * 7) % (rom.size() + 8), std::size_t { 2 } + input[k] % 15 });
    const gfx::PictureRecolor recolor({ pixels.data(), width, height, width }, curve, rom, ranges);
    std::vector<std::uint8_t> now(rom.begin(), rom.end());
    for (std::size_t i = 0; i + 1 < now.size(); ++i)
        now[i] = static_cast<std::uint8_t>(now[i] ^ now[i + 1]);
    std::vector<std::uint32_t> before(pixels.size()), after(pixels.size());
    recolor.draw(rom, before.data(), width);
    recolor.draw(now, after.data(), width);
    std::uint64_t explained = 0;
    for (std::size_t y = 0; y < height; ++y)
        for (std::size_t x = 0; x < width; ++x) {
            const std::uint32_t p = pixels[y * width + x];
            const std::optional<std::size_t> place = recolor.placeAt(x, y);
            if (!place) {
                if (after[y * width + x] != p)
                    return false;
                continue;
            }
            ++explained;
            const std::size_t at = recolor.places()[*place];
            const auto word = static_cast<std::uint16_t>(now[at] | (now[at + 1] << 8));
            if ((p >> 24) == 0
                || after[y * width + x] != ((p & 0xFF000000u) | (gfx::argbOf(curve.colorOf(word)) & 0xFFFFFFu)))
                return false;
        }
    if (explained != recolor.explained())
        return false;
    recolor.draw(recolor.placeColours(now), recolor.changedBox(rom, now), before.data(), width);
    return before == after;
}

} // namespace gfxtest
