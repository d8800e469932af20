// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The scan from a picture to the palettes at their first words: a game's screen and a picture
// of 8-bit graphics drawn from a ROM's palettes, and the copies a user may have of them (scaled,
// with neighbouring pixels blended, JPEG of the screen scaled 2x as emulators save it), each
// palette found whole at its first word.
#include "../palette/ScreenCopies.h"
#include "ScanScreens.h"
#include "ScreenTruth.h"
#include "rom/PaletteScan.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <cctype>
#include <functional>
#include <gtest/gtest.h>

using namespace scantest;
using screentest::bled;
using screentest::jpeg;
using screentest::scaled;

namespace {

const ScanRom &scanRom()
{
    static const ScanRom rom;
    return rom;
}

struct Copy {
    const char *name;
    std::function<Screen(const Screen &)> make;
    bool lossy;
};

const std::vector<Copy> &copies()
{
    static const std::vector<Copy> all {
        { "plain", [](const Screen &s) { return s; }, false },
        { "2x", [](const Screen &s) { return scaled(s, 2); }, false },
        { "3x", [](const Screen &s) { return scaled(s, 3); }, false },
        { "2x with colour bleed", [](const Screen &s) { return bled(scaled(s, 2)); }, false },
        { "colour bleed", [](const Screen &s) { return bled(s); }, false },
        // A quarter of the right neighbour in each pixel, as one emulator's filter blends.
        { "2x with a 3 to 1 blend", [](const Screen &s) { return bled(scaled(s, 2), 1, 4); }, false },
        { "2x JPEG 90", [](const Screen &s) { return jpeg(scaled(s, 2), 90); }, true },
        { "2x with colour bleed, JPEG 90", [](const Screen &s) { return jpeg(bled(scaled(s, 2)), 90); }, true },
    };
    return all;
}

std::string describe(const rom::ScanResult &found, std::size_t first)
{
    std::string text;
    for (std::size_t k = 0; k < std::min(first, found.hits.size()); ++k) {
        const rom::ScanHit &h = found.hits[k];
        text += "\n  " + std::to_string(h.offset) + " window " + std::to_string(h.window) + " "
            + std::to_string(h.matched) + "/" + std::to_string(h.distinct);
    }
    return text;
}

class ScanPictures : public testing::TestWithParam<std::size_t> { };

} // namespace

TEST_P(ScanPictures, EachShownPaletteIsAHitAtItsFirstWordWithItsLengthAndTheyRankFirst)
{
    const Copy &copy = copies()[GetParam()];
    const ScanRom &rom = scanRom();
    for (const palette::BuiltInCurve which : { palette::BuiltInCurve::BitReplication, palette::BuiltInCurve::Gamma }) {
        SCOPED_TRACE(std::string(copy.name) + ", " + std::string(palette::builtInCurveName(which)));
        const palette::ScreenCurve &curve = palette::builtInCurve(which);
        const Screen game = copy.make(rom.gameScreen(curve));
        ASSERT_NE(game.width, 0u) << "Qt cannot write or read JPEG";
        const rom::PictureScan scan = rom::scanPicture(rom.data, game.view(), {});
        EXPECT_EQ(scan.guess.curve, which);
        // A lossy copy is told as such and its colours matched within a level; the others hold
        // their colours exactly (the blends of neighbours left out).
        EXPECT_EQ(scan.fewExact(), copy.lossy);
        EXPECT_EQ(scan.tolerance, copy.lossy ? 1 : 0);
        const std::vector<Expected> expected = ScanRom::gameHits();
        const std::string listed = describe(scan.result, 12);
        // Every shown palette (a run of the group's palettes as one) among the first hits, at its
        // first word with its length; the first hit one of them.
        ASSERT_GE(scan.result.hits.size(), expected.size()) << listed;
        for (const Expected &e : expected) {
            const auto at = std::find_if(scan.result.hits.begin(), scan.result.hits.end(),
                [&](const rom::ScanHit &h) { return h.offset == e.offset && h.window == e.window; });
            ASSERT_NE(at, scan.result.hits.end()) << e.offset << listed;
            EXPECT_LT(at - scan.result.hits.begin(), copy.lossy ? 10 : 6) << e.offset << listed;
        }
        const rom::ScanHit &top = scan.result.hits.front();
        EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [&](const Expected &e) {
            return e.offset == top.offset && e.window == top.window;
        })) << listed;

        // No hit that takes words of the group's shown palettes stands off its 16-word steps.
        for (const rom::ScanHit &h : scan.result.hits) {
            for (std::size_t p = 0; p < 8; ++p) {
                const std::size_t at = ScanRom::GroupAt + 32 * p;
                if (ScanRom::GroupShown[p] && h.offset < at + 32 && h.offset + 2 * h.window > at
                    && (h.offset - at) % 2 == 0) {
                    EXPECT_EQ((h.offset - ScanRom::GroupAt) % 32, 0u) << h.offset << listed;
                }
            }
        }

        const Screen wide = copy.make(rom.wideScreen(curve));
        const rom::PictureScan wideScan = rom::scanPicture(rom.data, wide.view(), {});
        ASSERT_FALSE(wideScan.result.hits.empty());
        EXPECT_EQ(wideScan.result.hits[0].offset, ScanRom::WideAt) << describe(wideScan.result, 5);
        EXPECT_EQ(wideScan.result.hits[0].window, 256u) << describe(wideScan.result, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Copies, ScanPictures, testing::Range<std::size_t>(0, copies().size()),
    [](const testing::TestParamInfo<std::size_t> &param) {
        std::string name = copies()[param.param].name;
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(ScanPicture, TheBackdropCountsAsColour0AndTheGroupsPalettesAreTold)
{
    const ScanRom &rom = scanRom();
    const palette::ScreenCurve &curve = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    const rom::PictureScan scan = rom::scanPicture(rom.data, rom.gameScreen(curve).view(), {});
    const auto find = [&](std::size_t offset) {
        return *std::find_if(scan.result.hits.begin(), scan.result.hits.end(),
            [&](const rom::ScanHit &h) { return h.offset == offset; });
    };
    // The backdrop is the first palette's colour 0: all 16 words shown, the word with bit 15
    // before it not taken in.
    const rom::ScanHit backdrop = find(ScanRom::BackdropAt);
    EXPECT_EQ(backdrop.matched, 16u);
    EXPECT_EQ(backdrop.distinct, 16u);
    EXPECT_EQ(backdrop.matchedMask, 0xFFFFu);
    EXPECT_FALSE(backdrop.zeroFirst);
    // The group's run of four shown palettes, each told whole; colour 0 ($0000) of each not shown.
    const rom::ScanHit group = find(ScanRom::GroupAt + 32);
    EXPECT_EQ(group.palette, 16u);
    EXPECT_EQ(group.palettes(), 4u);
    EXPECT_EQ(group.shown, std::vector<std::uint32_t>(4, 0xFFFEu));
    EXPECT_EQ(group.matched, 60u);
    EXPECT_TRUE(group.zeroFirst);
    // The palette beside one that shares three of its words stays one palette; the sharing one
    // is a hit of its own, far below.
    EXPECT_EQ(find(ScanRom::NextAt).window, 16u);
    const auto sharing = std::find_if(scan.result.hits.begin(), scan.result.hits.end(),
        [&](const rom::ScanHit &h) { return h.offset == ScanRom::SharingAt; });
    ASSERT_NE(sharing, scan.result.hits.end());
    EXPECT_EQ(sharing->matched, 3u);
    EXPECT_GE(sharing - scan.result.hits.begin(), 6);
}

TEST(ScanPicture, AToleranceOrCurveGivenIsUsedAndTold)
{
    const ScanRom &rom = scanRom();
    const palette::ScreenCurve &gamma = palette::builtInCurve(palette::BuiltInCurve::Gamma);
    const Screen game = rom.gameScreen(gamma);
    rom::PictureScanOptions options;
    options.curve = &gamma;
    options.tolerance = 2;
    const rom::PictureScan scan = rom::scanPicture(rom.data, game.view(), options);
    EXPECT_FALSE(scan.curveGuessed);
    EXPECT_EQ(scan.tolerance, 2);
    EXPECT_EQ(scan.guess.exact, scan.guess.colors);
    EXPECT_EQ(scan.result.hits.front().offset, ScanRom::GroupAt + 32);
    // Exact colours count for their own word alone, whatever the tolerance: the same hits.
    const rom::PictureScan exact = rom::scanPicture(rom.data, game.view(), { {}, &gamma, 0 });
    ASSERT_EQ(exact.result.hits.size(), scan.result.hits.size());
    EXPECT_EQ(exact.droppedPixels, 0u);
    EXPECT_EQ(exact.exactPixels, exact.pixels);
}

// Palettes whose own words mislead a window moved by one word: a 256-colour palette holding
// $0000 colours (at a palette's colour 0, at its colour 15, and two in a row), every colour
// shown, after a run of $0000; and a 4-colour palette of 2-bit graphics whose colour 0 is the
// backdrop and whose last colour is $0000, after a word of data.
TEST(ScanPicture, APaletteHoldingZerosOrTheBackdropIsFoundAtItsFirstWord)
{
    WordMaker maker(41);
    constexpr std::size_t WideAt = 0x10000;
    constexpr std::size_t SmallAt = 0x20001;
    const Words colours = maker.next(256);
    const Words more = maker.next(3);
    const Words small { more[0], more[1], more[2], 0x0000 };
    Bytes data = romtest::makeRom({ romtest::Map::Lo, 0x40000 });
    romtest::putWords(data, SmallAt - 2, { 0x1234 });
    romtest::putWords(data, SmallAt, small);
    const palette::ScreenCurve &curve = palette::builtInCurve(palette::BuiltInCurve::BitReplication);

    // Before the 256 colours a run of $0000, or a word of data the picture does not show (a
    // window a word early then takes colour 0 at its place 1); $0000 at place 15 of one of its
    // palettes (word 175 or 191) must not end a run there, a word early, and start the next at
    // its place.
    const struct {
        std::vector<std::size_t> zeros;
        std::uint16_t before;
    } wides[] = { { { 32, 33, 100, 175 }, 0x0000 }, { { 32, 33, 100, 175 }, 0x6F6A }, { { 11, 191 }, 0x6F6A } };
    for (const auto &w : wides) {
        Words wide = colours;
        for (const std::size_t k : w.zeros)
            wide[k] = 0x0000;
        Screen wideScreen;
        for (std::size_t k = 0; k < 256; ++k)
            wideScreen.fill(static_cast<int>(k % 16) * 16, static_cast<int>(k / 16) * 14, 16, 14, curve, wide[k]);
        romtest::putWords(data, WideAt - 16, Words(8, w.before));
        romtest::putWords(data, WideAt, wide);
        const rom::PictureScan wideScan = rom::scanPicture(data, wideScreen.view(), {});
        ASSERT_FALSE(wideScan.result.hits.empty());
        EXPECT_EQ(wideScan.result.hits[0].offset, WideAt) << w.zeros.back() << describe(wideScan.result, 5);
        EXPECT_EQ(wideScan.result.hits[0].window, 256u) << w.zeros.back() << describe(wideScan.result, 5);
    }

    // The backdrop fills most of the screen; the small palette's two other colours in a line.
    Screen text;
    text.fill(0, 0, 256, 224, curve, small[0]);
    for (int c = 0; c < 20; ++c)
        for (std::size_t k = 1; k < 3; ++k)
            text.fill(16 + c * 8, 100 + static_cast<int>(k) * 2, 6, 2, curve, small[k]);
    const rom::PictureScan textScan = rom::scanPicture(data, text.view(), {});
    ASSERT_FALSE(textScan.result.hits.empty());
    EXPECT_EQ(textScan.result.hits[0].offset, SmallAt) << describe(textScan.result, 5);
}

// A 256-colour palette between shades of its own colours (each a level off in one channel), as a
// game keeps the colours of a fade beside a palette, and a picture of its colours in blocks of
// 8 x 8 pixels: the noise of a JPEG copy reaches the shades, and the palette stays at its first
// word with its length, none of the shades taken for its colours.
TEST(ScanPicture, ALossyCopysNoiseDoesNotShowTheShadesBesideAPalette)
{
    WordMaker maker(57);
    constexpr std::size_t WideAt = 0x10000;
    const Words wide = maker.next(256);
    const auto shade = [&](std::size_t k) {
        const std::uint16_t w = wide[k];
        const unsigned channel = 5 * static_cast<unsigned>(k % 3);
        const unsigned level = (w >> channel) & 31u;
        const unsigned moved = level == 31 ? 30 : level + 1;
        return static_cast<std::uint16_t>((w & ~(31u << channel)) | (moved << channel));
    };
    Words before;
    Words after;
    for (std::size_t k = 0; k < 16; ++k) {
        before.push_back(shade(240 + k));
        after.push_back(shade(k));
    }
    Bytes data = romtest::makeRom({ romtest::Map::Lo, 0x40000 });
    romtest::putWords(data, WideAt - 32, before);
    romtest::putWords(data, WideAt, wide);
    romtest::putWords(data, WideAt + 512, after);
    const palette::ScreenCurve &curve = palette::builtInCurve(palette::BuiltInCurve::BitReplication);
    Screen screen;
    std::uint32_t x = 7;
    for (int by = 0; by < 28; ++by)
        for (int bx = 0; bx < 32; ++bx) {
            x = x * 1664525u + 1013904223u;
            screen.fill(8 * bx, 8 * by, 8, 8, curve, wide[(x >> 16) & 255]);
        }
    for (const int scale : { 1, 2 }) {
        SCOPED_TRACE(scale);
        const Screen copy = jpeg(scale == 1 ? screen : scaled(screen, scale), 90);
        ASSERT_NE(copy.width, 0u) << "Qt cannot write or read JPEG";
        const rom::PictureScan scan = rom::scanPicture(data, copy.view(), {});
        EXPECT_TRUE(scan.fewExact());
        ASSERT_FALSE(scan.result.hits.empty());
        EXPECT_EQ(scan.result.hits[0].offset, WideAt) << describe(scan.result, 5);
        EXPECT_EQ(scan.result.hits[0].window, 256u) << describe(scan.result, 5);
    }
}

namespace {

// A real screenshot of tests/data/screens and the palettes its ROM loaded, from the truth the
// ROM's maker wrote: each run's offset and palette length, and which words the screen shows.
struct RealShot {
    const char *rom;
    const char *shot;
};

class RealScreenshots : public testing::TestWithParam<RealShot> { };

} // namespace

namespace {

// The scan of a real screenshot: each palette it shows is a hit at its first word (a group's hit
// at a palette's step of it) and the first hit is one of them.
rom::PictureScan checkRealShot(const RealShot &shot)
{
    const QString folder = QStringLiteral(QUILLO_TEST_DATA "/screens/");
    QFile romFile(folder + QString::fromLatin1(shot.rom) + QStringLiteral(".sfc"));
    QFile truthFile(folder + QString::fromLatin1(shot.rom) + QStringLiteral(".json"));
    EXPECT_TRUE(romFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(truthFile.open(QIODevice::ReadOnly));
    const QByteArray romBytes = romFile.readAll();
    const Bytes data(romBytes.begin(), romBytes.end());
    const std::vector<screentest::TrueBlock> shown
        = screentest::shownBlocks(QJsonDocument::fromJson(truthFile.readAll()).object());
    EXPECT_FALSE(shown.empty());
    const QImage image = QImage(folder + QString::fromLatin1(shot.shot)).convertToFormat(QImage::Format_ARGB32);
    EXPECT_FALSE(image.isNull());
    const palette::PixelView view { reinterpret_cast<const std::uint32_t *>(image.constBits()),
        static_cast<std::size_t>(image.width()), static_cast<std::size_t>(image.height()),
        static_cast<std::size_t>(image.bytesPerLine() / 4) };
    rom::PictureScan scan = rom::scanPicture(data, view, {});
    const auto &hits = scan.result.hits;
    const std::string listed = describe(scan.result, 8);
    for (const screentest::TrueBlock &p : shown)
        EXPECT_TRUE(
            std::any_of(hits.begin(), hits.end(), [&](const rom::ScanHit &h) { return screentest::startsAt(h, p); }))
            << p.offset << listed;
    EXPECT_TRUE(!hits.empty() && screentest::isShownPalette(hits.front(), shown)) << listed;
    return scan;
}

} // namespace

// Screenshots that emulators took of ROMs drawing known palettes (tests/data/screens/README.md).
TEST_P(RealScreenshots, EachShownPaletteIsAHitAtItsFirstWord)
{
    checkRealShot(GetParam());
}

// A JPEG copy of a screenshot that shows the levels as `c << 3`: its colours alone, none of them
// exact, lie within a level or two of bit replication's values too, which reads the top levels
// as the levels below them; the ROM's palettes tell the curve.
TEST(RealScreenshot, ALossyCopysCurveIsTheOneTheRomsPalettesExplainBest)
{
    const rom::PictureScan scan = checkRealShot({ "text-301", "text-301.mednafen-snes.jpeg90.jpg" });
    EXPECT_TRUE(scan.fewExact());
    EXPECT_EQ(scan.guess.curve, palette::BuiltInCurve::Shift);
}

INSTANTIATE_TEST_SUITE_P(Emulators, RealScreenshots,
    testing::Values(RealShot { "game-301", "game-301.retroarch-mercury.plain.png" },
        RealShot { "game-301", "game-301.mednafen-snes-blend.plain.png" },
        RealShot { "game-301", "game-301.mednafen-snes-corrected.plain.png" },
        RealShot { "text-301", "text-301.mednafen-faust.plain.png" },
        RealShot { "text-301", "text-301.mednafen-snes.plain.png" }),
    [](const testing::TestParamInfo<RealShot> &param) {
        std::string name = param.param.shot;
        name = name.substr(0, name.find(".plain"));
        for (char &c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });
