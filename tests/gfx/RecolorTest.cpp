// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "gfx/Recolor.h"

#include "../rom/GameRom.h"
#include "../rom/ScanScreens.h"
#include "gfx/Tiles.h"
#include "palette/PictureColors.h"
#include "rom/PaletteScan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using palette::BuiltInCurve;
using romtest::GameRom;
using romtest::GameScreen;

std::uint32_t argbOf(const palette::ScreenCurve &curve, std::uint16_t word)
{
    return gfx::argbOf(curve.colorOf(word));
}

std::vector<std::uint32_t> drawn(const gfx::PictureRecolor &recolor, const romtest::Bytes &rom)
{
    std::vector<std::uint32_t> out(recolor.width() * recolor.height(), 0);
    recolor.draw(rom, out.data(), recolor.width());
    return out;
}

const std::vector<gfx::PaletteRange> GameRanges { { GameRom::BackgroundAt, 16 }, { GameRom::SpriteAt, 16 },
    { GameRom::ScoreAt, 16 } };

struct EditCase {
    BuiltInCurve curve;
    std::size_t palette; // ROM offset of the edited palette
    std::size_t place;
    std::uint16_t word; // the new word
    bool shown; // whether the screen shows the old word
};

class RecolorEditTest : public testing::TestWithParam<EditCase> { };

// The screen's pixels are known: those of the edited word's old colour change to the new word's
// colour (their alpha kept) and every other pixel stays as it was.
TEST_P(RecolorEditTest, OneWordEditedRecoloursExactlyThePixelsOfItsColour)
{
    const EditCase c = GetParam();
    const palette::ScreenCurve &curve = palette::builtInCurve(c.curve);
    const GameRom rom;
    screentest::Screen screen = GameScreen::draw(curve);
    // Half-shown and hidden pixels: the alpha stays, a hidden pixel is never drawn with a word.
    screen.pixels[3 * screen.width + 3] &= 0x80FFFFFFu;
    screen.pixels[4 * screen.width + 3] &= 0x00FFFFFFu;
    const std::vector<std::uint32_t> before = screen.pixels;

    const gfx::PictureRecolor recolor(screen.view(), curve, rom.data, GameRanges);
    EXPECT_EQ(drawn(recolor, rom.data), before) << "unedited words draw the picture as it was";

    romtest::Bytes edited = rom.data;
    const std::size_t at = c.palette + 2 * c.place;
    const std::uint32_t oldRgb = argbOf(curve, romtest::getWord(edited, at)) & 0xFFFFFF;
    romtest::putWord(edited, at, c.word);
    const std::uint32_t newRgb = argbOf(curve, c.word) & 0xFFFFFF;
    const std::vector<std::uint32_t> after = drawn(recolor, edited);

    std::size_t changed = 0;
    gfx::PixelBox box;
    for (std::size_t i = 0; i < before.size(); ++i) {
        const bool ofTheWord = (before[i] & 0xFFFFFF) == oldRgb && (before[i] >> 24) != 0;
        const std::uint32_t expected = ofTheWord ? (before[i] & 0xFF000000u) | newRgb : before[i];
        ASSERT_EQ(after[i], expected) << "pixel " << i % screen.width << "," << i / screen.width;
        if (after[i] != before[i]) {
            ++changed;
            box.add(i % screen.width, i / screen.width);
        }
    }
    EXPECT_EQ(changed != 0, c.shown);
    const gfx::PixelBox told = recolor.changedBox(rom.data, edited);
    EXPECT_EQ(told.left, box.left);
    EXPECT_EQ(told.top, box.top);
    EXPECT_EQ(told.right, box.right);
    EXPECT_EQ(told.bottom, box.bottom);
    EXPECT_EQ(told.empty(), !c.shown);
    const gfx::PixelBox differing
        = gfx::differingBox(before.data(), after.data(), screen.width, screen.height, screen.width);
    EXPECT_EQ(differing.left, box.left);
    EXPECT_EQ(differing.right, box.right);
    EXPECT_EQ(differing.top, box.top);
    EXPECT_EQ(differing.bottom, box.bottom);

    // Redrawing only the changed box over the picture as it was gives the whole new picture.
    const gfx::PictureRecolor::PlaceColours was = recolor.placeColours(rom.data);
    const gfx::PictureRecolor::PlaceColours now = recolor.placeColours(edited);
    std::vector<std::uint32_t> patched = before;
    recolor.draw(now, recolor.changedBox(was, now), patched.data(), screen.width);
    EXPECT_EQ(patched, after);
}

INSTANTIATE_TEST_SUITE_P(Cases, RecolorEditTest,
    testing::Values(EditCase { BuiltInCurve::BitReplication, GameRom::BackgroundAt, 5, 0x1234, true },
        EditCase { BuiltInCurve::BitReplication, GameRom::BackgroundAt, 1, 0x0000, true }, // made black
        EditCase { BuiltInCurve::Gamma, GameRom::SpriteAt, 3, 0x7FFF, true }, // the odd offset
        EditCase { BuiltInCurve::Scaled, GameRom::ScoreAt, 2, 0x8000 | 0x001F, true }, // bit 15 set
        EditCase { BuiltInCurve::BitReplication, GameRom::SpriteAt, 12, 0x03E0, false }, // off the screen
        EditCase { BuiltInCurve::Shift, GameRom::ScoreAt, 9, 0x03E0, false }, // a $0000 place
        EditCase { BuiltInCurve::BitReplication, GameRom::BackgroundAt, 0, 0x7FFF, false })); // colour 0

TEST(RecolorTest, AWordHeldAtTwoPlacesIsTheFirstListedPalettes)
{
    const palette::ScreenCurve &curve = palette::builtInCurve(BuiltInCurve::BitReplication);
    const GameRom rom;
    const screentest::Screen screen = GameScreen::draw(curve);
    // The decoy holds the background's word 9 at its place 4.
    const std::vector<gfx::PaletteRange> decoyFirst { { GameRom::SharingAt, 16 }, { GameRom::BackgroundAt, 16 } };
    const std::vector<gfx::PaletteRange> backgroundFirst { { GameRom::BackgroundAt, 16 }, { GameRom::SharingAt, 16 } };
    const std::vector<gfx::PaletteRange> backgroundOnly { { GameRom::BackgroundAt, 16 } };

    romtest::Bytes inBackground = rom.data, inDecoy = rom.data;
    romtest::putWord(inBackground, GameRom::BackgroundAt + 18, 0x7C00);
    romtest::putWord(inDecoy, GameRom::SharingAt + 8, 0x7C00);
    const auto changes = [&](const std::vector<gfx::PaletteRange> &ranges, const romtest::Bytes &edited) {
        const gfx::PictureRecolor recolor(screen.view(), curve, rom.data, ranges);
        return drawn(recolor, edited) != screen.pixels;
    };
    EXPECT_TRUE(changes(decoyFirst, inDecoy));
    EXPECT_FALSE(changes(decoyFirst, inBackground));
    EXPECT_TRUE(changes(backgroundFirst, inBackground));
    EXPECT_FALSE(changes(backgroundFirst, inDecoy));
    EXPECT_FALSE(changes(backgroundOnly, inDecoy)) << "a palette not chosen explains nothing";

    const gfx::PictureRecolor recolor(screen.view(), curve, rom.data, decoyFirst);
    // The decoy's place explains the band of word 9 (rows 120 to 134), the background the rest
    // of its bands; the decoy's words that the screen does not show are no places at all.
    ASSERT_EQ(recolor.places().front(), GameRom::SharingAt + 8);
    EXPECT_EQ(recolor.pixelsOf(0), 256u * 15u - 12u * 16u); // the sprite covers part of the band
    EXPECT_EQ(recolor.boxOf(0).top, 120u);
    EXPECT_EQ(recolor.boxOf(0).bottom, 135u);
    EXPECT_EQ(recolor.placeAt(0, 125), 0u);
    EXPECT_EQ(recolor.places().size(), 3u + 14u);
}

TEST(RecolorTest, PalettesPastTheDataEndAndAShorterRomKeepTheirPixels)
{
    const palette::ScreenCurve &curve = palette::builtInCurve(BuiltInCurve::BitReplication);
    const screentest::Screen screen = GameScreen::draw(curve);
    // The background's first five words at the very end of a small ROM, the window running past.
    const romtest::Words bg = GameScreen::background();
    romtest::Bytes data(64, 0);
    romtest::putWords(data, 54, romtest::Words(bg.begin(), bg.begin() + 5));
    const std::vector<gfx::PaletteRange> ranges { { 54, 16 }, { 63, 16 }, { 1000, 16 } };
    const gfx::PictureRecolor recolor(screen.view(), curve, data, ranges);
    EXPECT_EQ(recolor.places().size(), 4u);
    EXPECT_EQ(recolor.explained(), 4u * 256u * 15u - 3u * 5u * 7u); // the score stands on the first band

    // Drawn from a ROM that ends before the last place: that place's pixels stay as they were.
    romtest::Bytes shorter(62, 0);
    const std::vector<std::uint32_t> out = drawn(recolor, shorter);
    EXPECT_EQ(out[0], 0xFF000000u); // word 1 from $0000
    EXPECT_EQ(out[3 * 15 * 256], screen.pixels[3 * 15 * 256]); // word 4 at offset 62, past the end
    EXPECT_FALSE(recolor.changedBox(data, shorter).empty());
}

// The scan's hits taken as the palettes: the words it matched in the picture are the places
// that explain the picture, every pixel of the game screen among them.
TEST(RecolorTest, TheScansHitsExplainEveryPixelTheyMatched)
{
    for (const BuiltInCurve which : palette::BuiltInCurves) {
        const palette::ScreenCurve &curve = palette::builtInCurve(which);
        const GameRom rom;
        const screentest::Screen screen = GameScreen::draw(curve);
        const palette::PictureWords words = palette::wordsUnder(curve, palette::countColors(screen.view()));
        const rom::ScanResult scan = rom::scanPalettes(rom.data, words.words, {});
        std::vector<gfx::PaletteRange> ranges;
        for (const rom::ScanHit &hit : scan.hits)
            ranges.push_back({ hit.offset, hit.window });
        const gfx::PictureRecolor recolor(screen.view(), curve, rom.data, ranges);
        EXPECT_EQ(recolor.explained(), words.pixels) << palette::builtInCurveName(which);
        EXPECT_EQ(recolor.explained(), screen.width * screen.height);
    }
}

// The scan's hits taken as they are explain every pixel of a screen with a backdrop, the
// backdrop's among them, so an edit of the backdrop's colour 0 shows wherever nothing is drawn.
TEST(RecolorTest, TheBackdropIsAPlaceOfItsPalette)
{
    const palette::ScreenCurve &curve = palette::builtInCurve(BuiltInCurve::BitReplication);
    const scantest::ScanRom rom;
    for (const bool wide : { false, true }) {
        const screentest::Screen screen = wide ? rom.wideScreen(curve) : rom.gameScreen(curve);
        const palette::PictureWords words = palette::wordsUnder(curve, palette::countColors(screen.view()));
        const rom::ScanResult scan = rom::scanPalettes(rom.data, words.words, {});
        std::vector<gfx::PaletteRange> ranges;
        for (const rom::ScanHit &hit : scan.hits)
            ranges.push_back(gfx::rangeOf(hit));
        const gfx::PictureRecolor recolor(screen.view(), curve, rom.data, ranges);
        EXPECT_EQ(recolor.explained(), screen.width * screen.height) << (wide ? "256 colours" : "game screen");
        const std::vector<std::size_t> &places = recolor.places();
        const std::size_t backdrop = wide ? scantest::ScanRom::WideAt : scantest::ScanRom::BackdropAt;
        EXPECT_NE(std::find(places.begin(), places.end(), backdrop), places.end());
        romtest::Bytes edited = rom.data;
        romtest::putWord(edited, backdrop, 0x7C1F);
        const std::vector<std::uint32_t> after = drawn(recolor, edited);
        const std::uint32_t was = screen.pixels[0];
        for (std::size_t i = 0; i < after.size(); ++i)
            ASSERT_EQ(after[i], screen.pixels[i] == was ? argbOf(curve, 0x7C1F) : screen.pixels[i]) << "pixel " << i;
    }
}

} // namespace
