// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Every palette of a picture at once: screenshots drawn through each screen curve, their curve
// found again, and a ROM holding their palettes among decoys scanned for them.
#include "rom/PaletteScan.h"
#include "GameRom.h"
#include "rom/PaletteSearch.h"

#include <algorithm>
#include <bit>
#include <gtest/gtest.h>
#include <limits>
#include <random>

using namespace romtest;
using namespace screentest;

namespace {

rom::ScanResult scanScreen(
    const Screen &screen, const palette::ScreenCurve &curve, const rom::ScanOptions &options = {})
{
    const std::vector<palette::ColorCount> counts = palette::countColors(screen.view());
    const palette::PictureWords words = palette::wordsUnder(curve, counts);
    return rom::scanPalettes(GameRom().data, words.words, options);
}

} // namespace

TEST(PictureColors, CountsEachShownColourOnceWithItsPixels)
{
    // Two rows of three pixels in a buffer four wide; the fourth column lies outside the picture.
    const std::vector<std::uint32_t> pixels { 0xFF102030, 0xFF102030, 0x00FFFFFF, 0xFF000000, //
        0x80102030, 0xFFFFFFFF, 0xFF102030, 0xFF000000 };
    const palette::PixelView view { pixels.data(), 3, 2, 4 };
    const std::vector<palette::ColorCount> counts = palette::countColors(view);
    // Colour values 0x00BBGGRR in order; the fully transparent pixel is not shown, the half
    // transparent one is.
    const std::vector<palette::ColorCount> expected { { 0x302010, 4 }, { 0xFFFFFF, 1 } };
    EXPECT_EQ(counts, expected);

    // Colours that a curve reads as one word are one word with all their pixels.
    const palette::ScreenCurve &replicate = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const std::vector<palette::ColorCount> near { { 0x000000, 5 }, { 0x030303, 2 }, { 0x080808, 1 } };
    const palette::PictureWords words = palette::wordsUnder(replicate, near);
    const std::vector<palette::WordCount> expectedWords { { 0x0000, 7 }, { 0x0421, 1 } };
    EXPECT_EQ(words.words, expectedWords);
    EXPECT_EQ(words.pixels, 8u);
}

TEST(PaletteScan, EveryBuiltInCurveIsFoundFromItsScreenshot)
{
    for (const palette::BuiltInCurve which : palette::BuiltInCurves) {
        const Screen screen = GameScreen::draw(palette::builtInCurve(which));
        const std::vector<palette::ColorCount> counts = palette::countColors(screen.view());
        const palette::CurveGuess guess = palette::guessCurve(palette::colorsOf(counts));
        EXPECT_EQ(guess.curve, which) << palette::builtInCurveName(which);
        EXPECT_DOUBLE_EQ(guess.share(), 1.0);
        EXPECT_EQ(guess.colors, 15u + 8u + 3u);
    }
}

TEST(PaletteScan, FindsEveryPaletteTheScreenShowsUnderEachCurveBestFirst)
{
    struct Expected {
        std::size_t offset;
        std::size_t matched;
        std::size_t distinct;
    };
    // The background and the score's few colours are all shown (a share of 1); the sprite shows
    // 8 of its 15; the decoys 6 and 3 of 15.
    const std::vector<Expected> order {
        { GameRom::BackgroundAt, 15, 15 },
        { GameRom::ScoreAt, 3, 3 },
        { GameRom::SpriteAt, 8, 15 },
        { GameRom::ShuffledAt, 6, 15 },
        { GameRom::SharingAt, 3, 15 },
    };
    for (const palette::BuiltInCurve which : palette::BuiltInCurves) {
        SCOPED_TRACE(palette::builtInCurveName(which));
        const palette::ScreenCurve &curve = palette::builtInCurve(which);
        const rom::ScanResult found = scanScreen(GameScreen::draw(curve), curve);
        ASSERT_EQ(found.total, order.size());
        for (std::size_t k = 0; k < order.size(); ++k) {
            EXPECT_EQ(found.hits[k].offset, order[k].offset) << k;
            EXPECT_EQ(found.hits[k].matched, order[k].matched) << k;
            EXPECT_EQ(found.hits[k].distinct, order[k].distinct) << k;
        }
        // The background's bands cover the screen but for the sprite's and the score's pixels.
        EXPECT_EQ(found.hits[0].pixels, 256u * 224u - 16u * 32u - 3u * 35u);
        EXPECT_EQ(found.hits[1].pixels, 3u * 35u);
        EXPECT_EQ(found.hits[2].pixels, 16u * 32u);
        EXPECT_EQ(found.hits[0].matchedMask, 0xFFFEu);
        EXPECT_EQ(found.hits[2].matchedMask, 0x01FEu);
    }
}

TEST(PaletteScan, ACorrectedScreenshotReadWithoutItsCurveFindsLittle)
{
    // Read as if bit replication had shown it, the gamma ramp's dark levels fall to other words:
    // the background's palette is not whole in any hit.
    const palette::ScreenCurve &gamma = palette::builtInCurve(palette::BuiltInCurve::Gamma);
    const rom::ScanResult wrong
        = scanScreen(GameScreen::draw(gamma), palette::builtInCurve(palette::BuiltInCurve::BitReplication));
    for (const rom::ScanHit &hit : wrong.hits)
        EXPECT_LT(hit.matched, 15u) << hit.offset;

    // Four picks from the corrected screenshot find the background's palette in any order once
    // read through the curve, as picks from a plain one do.
    const Screen screen = GameScreen::draw(gamma);
    std::vector<std::uint16_t> picks;
    for (const int row : { 20, 95, 140, 200 })
        picks.push_back(gamma.wordOf(static_cast<ColorValue>(((screen.pixels[row * 256 + 50] & 0xFF) << 16)
            | (screen.pixels[row * 256 + 50] & 0xFF00) | ((screen.pixels[row * 256 + 50] >> 16) & 0xFF))));
    rom::SearchOptions options;
    options.anyOrder = true;
    const rom::SearchResult hits = rom::searchPalette(GameRom().data, picks, options);
    ASSERT_GE(hits.total, 1u);
    EXPECT_GE(hits.hits[0].offset, GameRom::BackgroundAt);
    EXPECT_LT(hits.hits[0].offset, GameRom::BackgroundAt + 32);
}

TEST(PaletteScan, SmallPalettesAndTheLeastWordsAsked)
{
    const palette::ScreenCurve &curve = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const Screen screen = GameScreen::draw(curve);
    // Palettes of 4 for 2-bit graphics: the background's 15 colours are four such palettes one
    // after another, one hit of 16 words (the colour 0 of the three after the first shown); the
    // sprite's colours 1 to 8 two palettes, read as 4-colour ones (from its colour 1, which
    // holds all eight); the score's one; the decoys none.
    rom::ScanOptions four;
    four.window = 4;
    const rom::ScanResult small = scanScreen(screen, curve, four);
    ASSERT_EQ(small.total, 3u);
    EXPECT_EQ(small.hits[0].offset, GameRom::BackgroundAt);
    EXPECT_EQ(small.hits[0].window, 16u);
    EXPECT_EQ(small.hits[0].palette, 4u);
    EXPECT_EQ(small.hits[0].shown, (std::vector<std::uint32_t> { 0xE, 0xF, 0xF, 0xF }));
    EXPECT_EQ(small.hits[1].offset, GameRom::SpriteAt + 2);
    EXPECT_EQ(small.hits[1].window, 8u);
    EXPECT_EQ(small.hits[2].offset, GameRom::ScoreAt);
    EXPECT_EQ(small.hits[2].window, 4u);
    // Asking for 9 words leaves the background alone; the limit shortens the list, not the count.
    rom::ScanOptions many;
    many.atLeast = 9;
    const rom::ScanResult nine = scanScreen(screen, curve, many);
    ASSERT_EQ(nine.total, 1u);
    EXPECT_EQ(nine.hits[0].offset, GameRom::BackgroundAt);
    rom::ScanOptions two;
    two.limit = 2;
    const rom::ScanResult limited = scanScreen(screen, curve, two);
    EXPECT_EQ(limited.total, 5u);
    EXPECT_EQ(limited.hits.size(), 2u);
    // No words, or less data than a window, find nothing.
    EXPECT_EQ(rom::scanPalettes(GameRom().data, {}, {}).total, 0u);
    EXPECT_EQ(rom::scanPalettes(Bytes(31, 0x11), std::vector<palette::WordCount> { { 0x1111, 1 } }, {}).total, 0u);
}

TEST(PaletteScan, PalettesOverPaddingWithBit15WordsAndBesideEachOther)
{
    // Three colours among zeros, and again, after 64 bytes, with bit 15 set (no colours); two
    // palettes one after the other, 16 words apart, that share no word; and a 4-colour palette
    // of 2-bit graphics followed by data, with a $0000 after it.
    Bytes data(0x400, 0x00);
    putWords(data, 0x40, { 0x0000, 0x1111, 0x2222, 0x3333 });
    putWords(data, 0x80, { 0x0000, 0x9111, 0xA222, 0xB333 });
    putWords(data, 0x200,
        { 0x0000, 0x0101, 0x0202, 0x0303, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000, 0x0000,
            0x0000, 0x0000, 0x0000, 0x0000, 0x0404, 0x0505, 0x0606 });
    putWords(data, 0x300,
        { 0x0000, 0x0707, 0x0808, 0x0909, 0x0000, 0x1234, 0x2345, 0x3456, 0x4567, 0x5678, 0x6789, 0x789A, 0x0ABC,
            0x0BCD, 0x0CDE, 0x0DEF });
    const std::vector<palette::WordCount> words { { 0x1111, 10 }, { 0x2222, 20 }, { 0x3333, 30 }, { 0x0101, 1 },
        { 0x0202, 1 }, { 0x0303, 1 }, { 0x0404, 5 }, { 0x0505, 5 }, { 0x0606, 5 }, { 0x0707, 2 }, { 0x0808, 2 },
        { 0x0909, 2 }, { 0x0000, 1000 } };
    const rom::ScanResult found = rom::scanPalettes(data, words, {});
    ASSERT_EQ(found.total, 3u);
    // The two palettes as one hit of 32 words, at the first one's colour 0.
    EXPECT_EQ(found.hits[0].offset, 0x200u);
    EXPECT_EQ(found.hits[0].window, 32u);
    EXPECT_EQ(found.hits[0].shown, (std::vector<std::uint32_t> { 0xE, 0xE }));
    EXPECT_EQ(found.hits[0].pixels, 18u);
    EXPECT_EQ(found.hits[1].offset, 0x40u);
    EXPECT_EQ(found.hits[1].window, 16u); // the rest of it $0000: a 16-colour palette
    EXPECT_EQ(found.hits[1].pixels, 60u);
    EXPECT_TRUE(found.hits[1].zeroFirst);
    EXPECT_EQ(found.hits[2].offset, 0x300u);
    EXPECT_EQ(found.hits[2].window, 4u);
    EXPECT_EQ(found.hits[2].distinct, 3u);
}

TEST(PaletteScan, AWindowStraddlingTwoShownPalettesLosesToThem)
{
    // Two palettes side by side, colour 0 $0000 each: the screen shows the first whole and
    // colours 1 to 7 of the second; the window between their starts holds 14 of them.
    Bytes data(0x200, 0x00);
    Words first { 0x0000 };
    Words second { 0x0000 };
    std::vector<palette::WordCount> words;
    for (std::uint16_t k = 1; k < 16; ++k) {
        first.push_back(static_cast<std::uint16_t>(0x1000 + k));
        second.push_back(static_cast<std::uint16_t>(0x2000 + k));
        words.push_back({ first.back(), 50 });
        if (k <= 7)
            words.push_back({ second.back(), 50 });
    }
    putWords(data, 0x80, first);
    putWords(data, 0xA0, second);
    const rom::ScanResult found = rom::scanPalettes(data, words, {});
    ASSERT_EQ(found.total, 2u);
    EXPECT_EQ(found.hits[0].offset, 0x80u);
    EXPECT_EQ(found.hits[0].window, 16u);
    EXPECT_EQ(found.hits[1].offset, 0xA0u);
}

TEST(PaletteScan, TheWindowsMeasuredAreEveryWindowHoldingEnoughOfThePicturesWords)
{
    // ROMs of random words, some shown (also with bit 15 set), some $0000, most not, their share
    // changing from stretch to stretch so that sparse and crowded stretches alternate; the sizes
    // around a window, the first chunk of starts and several chunks, odd ones included.
    std::mt19937 random(2026);
    const std::vector<std::size_t> sizes { 3, 7, 8, 9, 31, 32, 33, 100, 4095, 4096, 4127, 4128, 4161, 12345, 70001 };
    for (const std::size_t size : sizes) {
        std::vector<palette::WordCount> words;
        for (std::size_t k = 0; k < 1 + random() % 40; ++k)
            words.push_back({ static_cast<std::uint16_t>(random() & 0x7FFF), 1 + random() % 100 });
        std::vector<std::uint8_t> shown(32768, 0);
        for (const palette::WordCount &w : words)
            shown[w.word] = w.word != 0;
        Bytes data(size);
        std::uint32_t crowd = 0;
        for (std::size_t at = 0; at + 1 < size; at += 2) {
            if (at % 96 == 0)
                crowd = random() % 8; // eighths of shown words in the next 48 words
            std::uint16_t w = static_cast<std::uint16_t>(random());
            if (random() % 8 < crowd)
                w = static_cast<std::uint16_t>(words[random() % words.size()].word | (random() % 2 ? 0x8000 : 0));
            else if (random() % 16 == 0)
                w = 0;
            putWord(data, at, w);
        }
        if (size % 2)
            data.back() = static_cast<std::uint8_t>(random());
        // Every offset is the start of a word of one alignment: shift the even words by one
        // byte in half of the ROMs, so that the odd alignment gets the crowded stretches.
        if (random() % 2 && size > 1)
            std::rotate(data.begin(), data.begin() + 1, data.end());
        // A word with bit 15 set is no colour.
        const auto shownAt = [&](std::size_t at) {
            const unsigned w = data[at] | (data[at + 1] << 8);
            return w < 0x8000 && shown[w] != 0;
        };
        for (const std::size_t window : { 2u, 3u, 4u, 8u, 15u, 16u }) {
            for (std::size_t atLeast = 1; atLeast <= window; ++atLeast) {
                SCOPED_TRACE(testing::Message() << size << " bytes, window " << window << ", at least " << atLeast);
                std::vector<std::size_t> expected;
                for (std::size_t start = 0; start + 2 * window <= size; ++start) {
                    std::size_t held = 0;
                    for (std::size_t k = 1; k < window; ++k)
                        held += shownAt(start + 2 * k);
                    if (held >= atLeast)
                        expected.push_back(start);
                }
                ASSERT_EQ(rom::windowsHolding(data, words, window, atLeast), expected);
                if (window != 4 && window != 8 && window != 16)
                    continue;
                // Each hit's words counted again over its palettes; the hits of one alignment
                // never overlap, and each starts where a window holding enough words does (or
                // at the backdrop a word after one).
                const rom::ScanResult found = rom::scanPalettes(data, words, { window, atLeast, 1000 });
                std::vector<std::pair<std::size_t, std::size_t>> spans;
                for (const rom::ScanHit &hit : found.hits) {
                    ASSERT_EQ(hit.window, hit.palette * hit.shown.size()) << hit.offset;
                    ASSERT_LE(hit.offset + 2 * hit.window, size) << hit.offset;
                    spans.emplace_back(hit.offset, hit.offset + 2 * hit.window);
                    std::vector<std::uint16_t> distinct;
                    std::vector<std::uint32_t> masks(hit.shown.size(), 0);
                    std::uint64_t pixels = 0;
                    std::size_t matched = 0;
                    for (std::size_t k = 0; k < hit.window; ++k) {
                        const std::size_t at = hit.offset + 2 * k;
                        const auto w = static_cast<std::uint16_t>(data[at] | (data[at + 1] << 8));
                        if (w == 0 || (k % hit.palette == 0 && !shownAt(at)))
                            continue;
                        if (shownAt(at))
                            masks[k / hit.palette] |= 1u << (k % hit.palette);
                        if (std::find(distinct.begin(), distinct.end(), w) != distinct.end())
                            continue;
                        distinct.push_back(w);
                        if (shownAt(at)) {
                            ++matched;
                            for (const palette::WordCount &c : words)
                                pixels += c.word == w ? c.pixels : 0;
                        }
                    }
                    EXPECT_EQ(hit.shown, masks) << hit.offset;
                    EXPECT_EQ(hit.matchedMask, masks.front()) << hit.offset;
                    EXPECT_EQ(hit.distinct, distinct.size()) << hit.offset;
                    EXPECT_EQ(hit.matched, matched) << hit.offset;
                    EXPECT_GE(hit.matched, atLeast) << hit.offset;
                    EXPECT_EQ(hit.pixels, pixels) << hit.offset;
                    // Or it starts at the backdrop, shown, a word after such a window.
                    EXPECT_TRUE(std::binary_search(expected.begin(), expected.end(), hit.offset)
                        || ((hit.matchedMask & 1) != 0 && hit.offset >= 2
                            && std::binary_search(expected.begin(), expected.end(), hit.offset - 2)))
                        << hit.offset;
                }
                std::sort(spans.begin(), spans.end());
                for (std::size_t k = 1; k < spans.size(); ++k) {
                    for (std::size_t j = k; j-- > 0 && spans[j].second > spans[k].first;)
                        EXPECT_NE((spans[j].first - spans[k].first) % 2, 0u) << spans[j].first << " " << spans[k].first;
                }
            }
        }
    }
}

TEST(PaletteScan, StopsWhenAskedAndOtherwiseAnswersAlike)
{
    // A ROM of 8 MiB made of the game ROM again and again: a scan told "go on" each time it
    // asks answers as one given no progress; one told to stop at its second question stops.
    struct StopAt final : files::Progress {
        std::size_t stopAfter;
        std::size_t asked = 0;
        explicit StopAt(std::size_t n) : stopAfter(n) { }
        bool stopAt(std::uint64_t done, std::uint64_t total) override
        {
            EXPECT_LE(done, total);
            return ++asked > stopAfter;
        }
    };
    const Bytes one = GameRom().data;
    Bytes data;
    while (data.size() < 8 * 1024 * 1024)
        data.insert(data.end(), one.begin(), one.end());
    const palette::ScreenCurve &curve = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const palette::PictureWords words
        = palette::wordsUnder(curve, palette::countColors(GameScreen::draw(curve).view()));
    StopAt never(std::numeric_limits<std::size_t>::max());
    const rom::ScanResult told = rom::scanPalettes(data, words.words, {}, &never);
    const rom::ScanResult alone = rom::scanPalettes(data, words.words, {});
    EXPECT_GT(never.asked, 1u);
    EXPECT_FALSE(told.cancelled);
    EXPECT_EQ(told.total, alone.total);
    ASSERT_GT(alone.total, 0u);
    StopAt soon(1);
    const rom::ScanResult stopped = rom::scanPalettes(data, words.words, {}, &soon);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_EQ(soon.asked, 2u);
    EXPECT_TRUE(stopped.hits.empty());
}
