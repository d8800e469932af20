// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "palette/ScreenCurve.h"
#include "rom/RomHeader.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The console's 8 x 8 tiles read from ROM bytes: the planar formats as video memory holds them
// and Mode 7's linear bytes, decoded to colour indices and drawn with a palette.
namespace gfx {

enum class TileFormat {
    Planar2, // 16 bytes: per row, planes 0 and 1
    Planar4, // 32 bytes: 16 of planes 0/1, then 16 of planes 2/3
    Planar8, // 64 bytes: four such pairs of planes
    Mode7, // 64 bytes: a byte per pixel
    Mode7Interleaved, // 128 bytes: map and pixel bytes alternating, the pixel at the odd byte
};
inline constexpr std::array<TileFormat, 5> TileFormats { TileFormat::Planar2, TileFormat::Planar4, TileFormat::Planar8,
    TileFormat::Mode7, TileFormat::Mode7Interleaved };

// The ROM bytes one tile spans.
std::size_t tileBytes(TileFormat format);
// The colour indices a tile's pixels take: 4, 16 or 256.
std::size_t tileColors(TileFormat format);
// The name a command line takes: "2", "4", "8", "mode7", "mode7-interleaved".
std::string_view tileFormatName(TileFormat format);
// The name a window shows: "2 bpp", "4 bpp", "8 bpp", "Mode 7", "Mode 7 interleaved".
std::string_view tileFormatTitle(TileFormat format);
std::optional<TileFormat> tileFormatNamed(std::string_view name);

inline constexpr std::size_t TileSide = 8;
inline constexpr std::size_t TilePixels = TileSide * TileSide;

// One tile's 64 colour indices, row by row, from `bytes` (tileBytes(format) of them).
void decodeTile(TileFormat format, const std::uint8_t *bytes, std::uint8_t *indices);

// Tiles laid out `columns` to a row: every pixel's colour index, row by row.
struct TileSheet {
    TileFormat format = TileFormat::Planar4;
    std::size_t offset = 0; // ROM offset of the first tile
    std::size_t columns = 16;
    std::size_t rows = 0;
    std::size_t tiles = 0; // tiles decoded; cells past them (the ROM's end) are empty
    std::vector<std::uint8_t> indices; // width() * height()

    std::size_t width() const { return columns * TileSide; }
    std::size_t height() const { return rows * TileSide; }
    // The tile under a pixel of the sheet, or nothing for an empty cell or a pixel outside.
    std::optional<std::size_t> tileAt(std::size_t x, std::size_t y) const;
    // ROM offset of a tile of the sheet.
    std::size_t tileOffset(std::size_t tile) const { return offset + tile * tileBytes(format); }
};

// Up to `count` whole tiles from `offset` (fewer where the data ends), `columns` (at least 1)
// to a row, as many rows as `count` asks for.
TileSheet decodeTiles(
    rom::ByteView data, std::size_t offset, TileFormat format, std::size_t count, std::size_t columns);

// Pixels 0xAARRGGBB for each of the 256 colour indices.
using ColorTable = std::array<std::uint32_t, 256>;

// Indices below `words.size()` take their word's colour through `curve`; the others a grey ramp
// of `colors` steps (greys alone where `words` is empty), opaque.
ColorTable tileColorTable(
    std::span<const palette::SnesWord> words, const palette::ScreenCurve &curve, std::size_t colors);

// Draws the sheet into `out` (width() x height() pixels 0xAARRGGBB, rows `stride` pixels apart):
// each pixel its index's colour, empty cells `empty`.
void drawSheet(
    const TileSheet &sheet, const ColorTable &colors, std::uint32_t empty, std::uint32_t *out, std::size_t stride);

// 0xAARRGGBB, opaque, of a colour 0x00BBGGRR.
inline std::uint32_t argbOf(ColorValue color)
{
    const auto c = static_cast<std::uint32_t>(color);
    return 0xFF000000u | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

} // namespace gfx
