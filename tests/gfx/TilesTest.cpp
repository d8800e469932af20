// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "gfx/Tiles.h"

#include "TileEncoder.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <random>
#include <vector>

namespace gfx {
void PrintTo(TileFormat format, std::ostream *os)
{
    *os << tileFormatName(format);
}
} // namespace gfx

namespace {

using gfx::TileFormat;
using tiletest::encode;
using tiletest::Grid;

Grid randomGrid(std::mt19937 &random, std::size_t colors)
{
    Grid g {};
    for (std::uint8_t &v : g)
        v = static_cast<std::uint8_t>(random() % colors);
    return g;
}

class TileFormatTest : public testing::TestWithParam<TileFormat> { };

TEST_P(TileFormatTest, TilesEncodedFromKnownGridsDecodeBackToThem)
{
    const TileFormat format = GetParam();
    std::mt19937 random(7);
    std::vector<Grid> grids;
    // Every index at every place, the extremes, then random grids.
    Grid ramp {};
    for (std::size_t k = 0; k < 64; ++k)
        ramp[k] = static_cast<std::uint8_t>(k * 37 % gfx::tileColors(format));
    grids.push_back(ramp);
    Grid top {};
    top.fill(static_cast<std::uint8_t>(gfx::tileColors(format) - 1));
    grids.push_back(top);
    for (int i = 0; i < 50; ++i)
        grids.push_back(randomGrid(random, gfx::tileColors(format)));

    for (const Grid &grid : grids) {
        const std::vector<std::uint8_t> bytes = encode(format, grid);
        ASSERT_EQ(bytes.size(), gfx::tileBytes(format));
        Grid decoded {};
        gfx::decodeTile(format, bytes.data(), decoded.data());
        ASSERT_EQ(decoded, grid);
    }

    // A sheet of those tiles after a few bytes of something else, 5 to a row.
    std::vector<std::uint8_t> rom(3, 0xEE);
    for (const Grid &grid : grids) {
        const std::vector<std::uint8_t> bytes = encode(format, grid);
        rom.insert(rom.end(), bytes.begin(), bytes.end());
    }
    const gfx::TileSheet sheet = gfx::decodeTiles(rom, 3, format, grids.size(), 5);
    ASSERT_EQ(sheet.tiles, grids.size());
    ASSERT_EQ(sheet.width(), 40u);
    ASSERT_EQ(sheet.height(), 8u * ((grids.size() + 4) / 5));
    for (std::size_t t = 0; t < grids.size(); ++t) {
        for (std::size_t k = 0; k < 64; ++k) {
            const std::size_t x = (t % 5) * 8 + k % 8, y = (t / 5) * 8 + k / 8;
            ASSERT_EQ(sheet.indices[y * sheet.width() + x], grids[t][k]) << "tile " << t << " pixel " << k;
            ASSERT_EQ(sheet.tileAt(x, y), t);
        }
        EXPECT_EQ(sheet.tileOffset(t), 3 + t * gfx::tileBytes(format));
    }
    EXPECT_EQ(gfx::tileFormatNamed(gfx::tileFormatName(format)), format);
}

INSTANTIATE_TEST_SUITE_P(EveryFormat, TileFormatTest, testing::ValuesIn(gfx::TileFormats));

// Bytes written down by hand, so that an encoder and a decoder that agree on a wrong bit order
// or plane place cannot pass together.
TEST(TilesTest, HandWrittenRowsGiveTheirIndices)
{
    std::array<std::uint8_t, 64> bytes {};
    bytes[0] = 0x81; // row 0, plane 0: pixels 0 and 7
    bytes[1] = 0xC0; // row 0, plane 1: pixels 0 and 1
    bytes[3] = 0x01; // row 1, plane 1: pixel 7
    bytes[16] = 0x80; // row 0, plane 2 (4 bpp and up): pixel 0
    bytes[17 + 14] = 0x20; // row 7, plane 3: pixel 2
    bytes[48 + 1] = 0x80; // row 0, plane 7 (8 bpp): pixel 0
    Grid two {}, four {}, eight {};
    gfx::decodeTile(TileFormat::Planar2, bytes.data(), two.data());
    gfx::decodeTile(TileFormat::Planar4, bytes.data(), four.data());
    gfx::decodeTile(TileFormat::Planar8, bytes.data(), eight.data());
    EXPECT_EQ(two[0], 3);
    EXPECT_EQ(two[1], 2);
    EXPECT_EQ(two[7], 1);
    EXPECT_EQ(two[15], 2);
    EXPECT_EQ(four[0], 7);
    EXPECT_EQ(four[58], 8);
    EXPECT_EQ(eight[0], 0x87);
    EXPECT_EQ(eight[58], 8);
    int others = 0;
    for (std::size_t k = 0; k < 64; ++k)
        others += (k != 0 && k != 1 && k != 7 && k != 15 && k != 58) && (two[k] | four[k] | eight[k]);
    EXPECT_EQ(others, 0);

    std::array<std::uint8_t, 128> interleaved {};
    interleaved[0] = 0x11; // map
    interleaved[1] = 0x22; // pixel 0
    interleaved[127] = 0x33; // pixel 63
    Grid seven {};
    gfx::decodeTile(TileFormat::Mode7Interleaved, interleaved.data(), seven.data());
    EXPECT_EQ(seven[0], 0x22);
    EXPECT_EQ(seven[63], 0x33);
    EXPECT_EQ(seven[1], 0);
}

TEST(TilesTest, TheDataEndLeavesEmptyCellsDrawnInTheirColour)
{
    // Two and a half 2 bpp tiles: two are whole, the half and the fourth asked for are empty.
    std::vector<std::uint8_t> rom(40, 0xFF);
    const gfx::TileSheet sheet = gfx::decodeTiles(rom, 0, TileFormat::Planar2, 4, 3);
    EXPECT_EQ(sheet.tiles, 2u);
    EXPECT_EQ(sheet.rows, 2u);
    EXPECT_EQ(sheet.tileAt(23, 0), std::nullopt);
    EXPECT_EQ(sheet.tileAt(0, 8), std::nullopt);
    EXPECT_EQ(sheet.tileAt(24, 0), std::nullopt); // outside

    const std::vector<std::uint16_t> words { 0x0000, 0x001F, 0x03E0, 0x7C00 };
    const gfx::ColorTable colors
        = gfx::tileColorTable(words, palette::builtInCurve(palette::BuiltInCurve::BitReplication), 4);
    EXPECT_EQ(colors[3], 0xFF0000FFu);
    EXPECT_EQ(colors[1], 0xFFFF0000u);
    std::vector<std::uint32_t> out(sheet.width() * sheet.height(), 0);
    gfx::drawSheet(sheet, colors, 0x12345678u, out.data(), sheet.width());
    EXPECT_EQ(out[0], 0xFF0000FFu);
    EXPECT_EQ(out[15], 0xFF0000FFu);
    EXPECT_EQ(out[16], 0x12345678u);
    EXPECT_EQ(out[8 * 24], 0x12345678u);

    // Past the end altogether: no tile at all, the rows still asked for.
    const gfx::TileSheet none = gfx::decodeTiles(rom, 100, TileFormat::Planar4, 16, 16);
    EXPECT_EQ(none.tiles, 0u);
    EXPECT_EQ(none.height(), 8u);
}

TEST(TilesTest, IndicesPastThePaletteAreGreysRisingToWhite)
{
    const palette::ScreenCurve &curve = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const gfx::ColorTable greys = gfx::tileColorTable({}, curve, 16);
    EXPECT_EQ(greys[0], 0xFF000000u);
    EXPECT_EQ(greys[15], 0xFFFFFFFFu);
    EXPECT_EQ(greys[5], 0xFF555555u);
    const std::vector<std::uint16_t> two { 0x7FFF, 0x0000 };
    const gfx::ColorTable some = gfx::tileColorTable(two, curve, 4);
    EXPECT_EQ(some[0], 0xFFFFFFFFu);
    EXPECT_EQ(some[1], 0xFF000000u);
    EXPECT_EQ(some[2], 0xFFAAAAAAu);
}

} // namespace
