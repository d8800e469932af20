// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "gfx/Tiles.h"

#include <algorithm>

namespace gfx {

namespace {

// A plane's byte spread over a row: byte x of the result is bit 7 - x of `b` (the leftmost pixel
// is the top bit), so the planes of a row add up, shifted by their plane number, to its eight
// indices at once.
constexpr std::array<std::uint64_t, 256> makeSpread()
{
    std::array<std::uint64_t, 256> spread {};
    for (std::size_t b = 0; b < 256; ++b) {
        for (std::size_t x = 0; x < 8; ++x) {
            // 0x80 sets the lowest byte of the result and 0x01 the highest, so 0x81 gives
            // 0x0100000000000001.
            if ((b >> (7 - x)) & 1)
                spread[b] |= std::uint64_t { 1 } << (8 * x);
        }
    }
    return spread;
}
constexpr std::array<std::uint64_t, 256> Spread = makeSpread();

// Reads 16 bytes per plane pair and writes 64 indices; the caller provides both.
void decodePlanar(const std::uint8_t *bytes, std::size_t planePairs, std::uint8_t *indices)
{
    for (std::size_t y = 0; y < TileSide; ++y) {
        std::uint64_t row = 0;
        for (std::size_t pair = 0; pair < planePairs; ++pair) {
            // A pair takes 16 bytes, two for each row: row 3 of pair 1 starts at byte 22.
            const std::uint8_t *p = bytes + 16 * pair + 2 * y;
            // Each byte of a spread value is 0 or 1 and the largest shift in all is 7, so no plane
            // spills into the next pixel. A top bit set in both planes of pair 1 adds 12 to the
            // leftmost index.
            row |= (Spread[p[0]] | (Spread[p[1]] << 1)) << (2 * pair);
        }
        // Taken out by shifts, so the result does not depend on the machine's byte order.
        for (std::size_t x = 0; x < TileSide; ++x)
            indices[TileSide * y + x] = static_cast<std::uint8_t>(row >> (8 * x));
    }
}

} // namespace

namespace {

struct FormatFacts {
    std::size_t bytes;
    std::size_t colors;
    std::string_view name;
    std::string_view title;
};

// In the order of TileFormat.
constexpr std::array<FormatFacts, 5> Facts { {
    { 16, 4, "2", "2 bpp" },
    { 32, 16, "4", "4 bpp" },
    { 64, 256, "8", "8 bpp" },
    { 64, 256, "mode7", "Mode 7" },
    { 128, 256, "mode7-interleaved", "Mode 7 interleaved" },
} };

// The enum's value is the index, so a new format must take the same position in TileFormat and in
// Facts, and must join TileFormats for tileFormatNamed() to find it.
const FormatFacts &factsOf(TileFormat format)
{
    return Facts[static_cast<std::size_t>(format)];
}

} // namespace

std::size_t tileBytes(TileFormat format)
{
    return factsOf(format).bytes;
}
std::size_t tileColors(TileFormat format)
{
    return factsOf(format).colors;
}
std::string_view tileFormatName(TileFormat format)
{
    return factsOf(format).name;
}
std::string_view tileFormatTitle(TileFormat format)
{
    return factsOf(format).title;
}

std::optional<TileFormat> tileFormatNamed(std::string_view name)
{
    for (const TileFormat f : TileFormats) {
        // An exact match, case included: "Mode7" finds nothing.
        if (tileFormatName(f) == name)
            return f;
    }
    return std::nullopt;
}

void decodeTile(TileFormat format, const std::uint8_t *bytes, std::uint8_t *indices)
{
    switch (format) {
    case TileFormat::Planar2:
        decodePlanar(bytes, 1, indices);
        return;
    case TileFormat::Planar4:
        decodePlanar(bytes, 2, indices);
        return;
    case TileFormat::Planar8:
        decodePlanar(bytes, 4, indices);
        return;
    case TileFormat::Mode7:
        std::copy(bytes, bytes + TilePixels, indices);
        return;
    case TileFormat::Mode7Interleaved:
        // Pixel 0 is byte 1 and pixel 63 is byte 127; the even bytes are passed over.
        for (std::size_t k = 0; k < TilePixels; ++k)
            indices[k] = bytes[2 * k + 1];
        return;
    }
}

std::optional<std::size_t> TileSheet::tileAt(std::size_t x, std::size_t y) const
{
    if (x >= width() || y >= height())
        return std::nullopt;
    // With 16 columns, the pixel (20, 9) lies in tile 1 * 16 + 2 = 18.
    const std::size_t tile = (y / TileSide) * columns + x / TileSide;
    // The last rows can have cells without a tile, where `count` leaves a row part filled or the
    // data ended early.
    if (tile >= tiles)
        return std::nullopt;
    return tile;
}

TileSheet decodeTiles(rom::ByteView data, std::size_t offset, TileFormat format, std::size_t count, std::size_t columns)
{
    TileSheet sheet;
    sheet.format = format;
    sheet.offset = offset;
    // Keeps the divisions by the column count, here and in the loop, from dividing by 0.
    sheet.columns = std::max<std::size_t>(columns, 1);
    // Rounded up: 20 tiles in 16 columns take 2 rows. It follows `count`, not the tiles found, so
    // the sheet keeps its size near the data's end.
    sheet.rows = (count + sheet.columns - 1) / sheet.columns;
    const std::size_t size = tileBytes(format);
    // The comparison comes first because the unsigned subtraction would wrap for an offset past
    // the end. A partial tile is dropped: 100 bytes left at 32 a tile give 3.
    const std::size_t available = offset < data.size() ? (data.size() - offset) / size : 0;
    sheet.tiles = std::min(count, available);
    // Cells without a tile keep index 0 here; drawSheet() tells them apart by the tile count, not
    // by their index.
    sheet.indices.assign(sheet.width() * sheet.height(), 0);
    std::array<std::uint8_t, TilePixels> tile {};
    for (std::size_t t = 0; t < sheet.tiles; ++t) {
        decodeTile(format, data.data() + offset + t * size, tile.data());
        // Tile 18 of a sheet with 16 columns starts at pixel column 16 and row 8.
        const std::size_t left = (t % sheet.columns) * TileSide;
        const std::size_t top = (t / sheet.columns) * TileSide;
        for (std::size_t y = 0; y < TileSide; ++y)
            std::copy_n(tile.data() + TileSide * y, TileSide, sheet.indices.data() + (top + y) * sheet.width() + left);
    }
    return sheet;
}

ColorTable tileColorTable(
    std::span<const palette::SnesWord> words, const palette::ScreenCurve &curve, std::size_t colors)
{
    ColorTable table {};
    // At least 2, so that steps - 1 is never a zero divisor below.
    const std::size_t steps = std::clamp<std::size_t>(colors, 2, 256);
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (i < words.size()) {
            table[i] = argbOf(curve.colorOf(words[i]));
            continue;
        }
        // With 16 steps, index 5 gives 5 * 255 / 15 = 85, and indices from 15 on stay at white.
        const std::uint32_t grey = static_cast<std::uint32_t>(std::min(i, steps - 1) * 255 / (steps - 1));
        table[i] = 0xFF000000u | (grey << 16) | (grey << 8) | grey;
    }
    return table;
}

void drawSheet(
    const TileSheet &sheet, const ColorTable &colors, std::uint32_t empty, std::uint32_t *out, std::size_t stride)
{
    const std::size_t width = sheet.width();
    for (std::size_t y = 0; y < sheet.height(); ++y) {
        const std::uint8_t *from = sheet.indices.data() + y * width;
        std::uint32_t *to = out + y * stride;
        // The number of tiles before this row of tiles, not the row's number.
        const std::size_t tileRow = (y / TileSide) * sheet.columns;
        // Whole tiles of this row that were decoded, then the empty cells after the data's end.
        const std::size_t full = sheet.tiles > tileRow ? std::min(sheet.columns, sheet.tiles - tileRow) : 0;
        // With 20 tiles in 16 columns, the second row of tiles has 4 full cells: 32 pixels are
        // looked up and the other 96 get `empty`.
        const std::size_t shown = full * TileSide;
        for (std::size_t x = 0; x < shown; ++x)
            to[x] = colors[from[x]];
        std::fill(to + shown, to + width, empty);
    }
}

} // namespace gfx
