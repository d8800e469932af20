// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Screen curves: the built-in ones, the nearest level and its tie, the user's curve file, and
// which curve a set of colours was shown with.
#include "palette/ScreenCurve.h"
#include "palette/SnesLevels.h"

#include <filesystem>
#include <gtest/gtest.h>

using namespace palette;

namespace {

constexpr ColorValue rgb(int r, int g, int b)
{
    return r | (g << 8) | (b << 16);
}

std::string valuesText(const ScreenCurve::Levels &levels, const char *separator = " ")
{
    std::string text;
    for (std::size_t k = 0; k < levels.size(); ++k)
        text += (k ? separator : "") + std::to_string(levels[k]);
    return text;
}

} // namespace

TEST(ScreenCurve, BuiltInCurvesShowTheLevelsTheirEmulatorsShow)
{
    struct Case {
        BuiltInCurve curve;
        std::array<int, 6> shown; // levels 0, 1, 3, 15, 16, 31
    };
    for (const Case &c : {
             Case { BuiltInCurve::BitReplication, { 0, 8, 24, 123, 132, 255 } },
             Case { BuiltInCurve::Shift, { 0, 8, 24, 120, 128, 248 } },
             Case { BuiltInCurve::Scaled, { 0, 8, 25, 123, 132, 255 } },
             Case { BuiltInCurve::Gamma, { 0, 1, 6, 120, 136, 255 } },
         }) {
        const ScreenCurve &curve = builtInCurve(c.curve);
        SCOPED_TRACE(curve.name());
        const std::array<int, 6> levels { 0, 1, 3, 15, 16, 31 };
        for (std::size_t k = 0; k < levels.size(); ++k)
            EXPECT_EQ(curve.shown(ScreenCurve::Green, levels[k]), c.shown[k]) << "level " << levels[k];
        EXPECT_EQ(builtInCurveNamed(builtInCurveName(c.curve)), c.curve);
    }
    EXPECT_EQ(valuesText(builtInCurve(BuiltInCurve::Gamma).levels()[0]),
        "0 1 3 6 10 15 21 28 36 45 55 66 78 91 105 120 136 144 152 160 168 176 184 192 200 208 216 224 232 240 248 "
        "255");
    EXPECT_FALSE(builtInCurveNamed("Gamma"));
}

TEST(ScreenCurve, EveryWordShownThroughACurveIsExactAndComesBackToItself)
{
    for (const BuiltInCurve which : BuiltInCurves) {
        const ScreenCurve &curve = builtInCurve(which);
        for (unsigned w = 0; w <= 0x7FFF; ++w) {
            const ColorValue c = curve.colorOf(static_cast<SnesWord>(w));
            ASSERT_TRUE(curve.isExact(c)) << curve.name() << " " << w;
            ASSERT_EQ(curve.wordOf(c), w) << curve.name();
        }
    }
}

TEST(ScreenCurve, APickedValueGoesToTheNearestLevelAndAHalfToTheLowerOne)
{
    struct Case {
        BuiltInCurve curve;
        int value;
        int level;
    };
    for (const Case &c : {
             Case { BuiltInCurve::BitReplication, 3, 0 },
             Case { BuiltInCurve::BitReplication, 4, 0 }, // halfway between 0 and 8
             Case { BuiltInCurve::BitReplication, 5, 1 },
             Case { BuiltInCurve::BitReplication, 7, 1 }, // the SNES box drops it to 0
             Case { BuiltInCurve::BitReplication, 37, 4 }, // 33 and 41: halfway
             Case { BuiltInCurve::Shift, 252, 31 }, // halfway between 248 and 256, but 31 is the top
             Case { BuiltInCurve::Shift, 255, 31 },
             Case { BuiltInCurve::Gamma, 2, 1 }, // 1 and 3: halfway
             Case { BuiltInCurve::Gamma, 128, 15 }, // 120 and 136: halfway
             Case { BuiltInCurve::Gamma, 129, 16 },
             Case { BuiltInCurve::Gamma, 33, 8 }, // 28 and 36: nearer 36
             Case { BuiltInCurve::Gamma, 254, 31 },
         }) {
        const ScreenCurve &curve = builtInCurve(c.curve);
        EXPECT_EQ(curve.nearestLevel(ScreenCurve::Blue, c.value), c.level) << curve.name() << " " << c.value;
    }
}

TEST(ScreenCurve, UnderBitReplicationOnlyColoursOffItsLevelsGetAnotherWordThanTheSnesBox)
{
    const ScreenCurve &curve = builtInCurve(BuiltInCurve::BitReplication);
    int differ = 0;
    for (int v = 0; v < 256; ++v) {
        const ColorValue c = rgb(v, v, v);
        if (curve.isExact(c)) {
            ASSERT_EQ(curve.wordOf(c), wordOf(c)) << v;
        }
        differ += curve.wordOf(c) != wordOf(c) ? 1 : 0;
    }
    EXPECT_GT(differ, 0);
    EXPECT_EQ(curve.wordOf(rgb(7, 7, 7)), 0x0421);
    EXPECT_EQ(wordOf(rgb(7, 7, 7)), 0x0000);
    // A colour-corrected pick: the gamma ramp's level 2 is 3, which bit replication reads as 0.
    EXPECT_EQ(builtInCurve(BuiltInCurve::Gamma).wordOf(rgb(3, 6, 120)), 2 | (3 << 5) | (15 << 10));
}

TEST(ScreenCurve, ACurveFileOfOneOrThreeRisingLinesIsRead)
{
    const ScreenCurve::Levels gamma = builtInCurve(BuiltInCurve::Gamma).levels()[0];
    ScreenCurve::Levels steeper {};
    for (std::size_t k = 0; k < 32; ++k)
        steeper[k] = static_cast<std::uint8_t>(k * 8);

    const CurveParse one = parseCurve(valuesText(gamma) + "\n", "mine.txt");
    ASSERT_TRUE(one.curve) << one.message;
    EXPECT_EQ(*one.curve, builtInCurve(BuiltInCurve::Gamma));
    EXPECT_EQ(one.curve->name(), "mine.txt");

    // Commas, comments, blank lines, CRLF and one value a line are all the same 32 values.
    std::string spread = "# my emulator's LCD\r\n\r\n";
    for (const std::uint8_t v : gamma)
        spread += std::to_string(v) + ",\r\n";
    const CurveParse again = parseCurve(spread, "lcd.txt");
    ASSERT_TRUE(again.curve) << again.message;
    EXPECT_EQ(*again.curve, *one.curve);

    const CurveParse three
        = parseCurve(valuesText(gamma) + "\n" + valuesText(steeper, ", ") + "\n\t" + valuesText(gamma) + "\n", "rgb");
    ASSERT_TRUE(three.curve) << three.message;
    EXPECT_EQ(three.curve->shown(ScreenCurve::Red, 2), 3);
    EXPECT_EQ(three.curve->shown(ScreenCurve::Green, 2), 16);
    EXPECT_EQ(three.curve->wordOf(rgb(3, 16, 3)), 2 | (2 << 5) | (2 << 10));
    EXPECT_FALSE(three.curve->isExact(rgb(16, 16, 16)));
}

// A curve as an editor saves it: a byte-order mark first, a comment after the values of a line.
TEST(ScreenCurve, ACurveFileMayStartWithAByteOrderMarkAndHoldCommentsAfterValues)
{
    const std::string gamma = valuesText(builtInCurve(BuiltInCurve::Gamma).levels()[0]);
    const std::string half = gamma.substr(0, gamma.find(" 36 "));
    const std::string rest = gamma.substr(gamma.find(" 36 ") + 1);
    for (const std::string &text : { "\xEF\xBB\xBF" + gamma + "\n", gamma + " # mine\n", gamma + "# mine",
             "\xEF\xBB\xBF# my LCD\n" + half + "\t# the dark half\n" + rest + "  #the rest, 255 last\n" }) {
        const CurveParse parsed = parseCurve(text, "mine.txt");
        ASSERT_TRUE(parsed.curve) << text << ": " << parsed.message;
        EXPECT_EQ(*parsed.curve, builtInCurve(BuiltInCurve::Gamma)) << text;
    }
    // The mark only at the start; a comment ends its line only.
    EXPECT_FALSE(parseCurve(gamma.substr(0, 2) + "\xEF\xBB\xBF" + gamma.substr(2), "x").curve);
    const CurveParse cut = parseCurve(half + " # " + rest, "x");
    EXPECT_FALSE(cut.curve);
    EXPECT_NE(cut.message.find("It holds 8 values"), std::string::npos) << cut.message;
}

TEST(ScreenCurve, ACurveFileThatIsNotOneIsRefusedSayingWhy)
{
    const std::string gamma = valuesText(builtInCurve(BuiltInCurve::Gamma).levels()[0]);
    std::string flat = gamma;
    flat.replace(flat.find(" 36 "), 4, " 28 "); // level 8 equals level 7
    std::string falls = gamma;
    falls.replace(falls.find(" 200 "), 5, " 150 ");
    struct Case {
        std::string text;
        std::string message; // a part of it
    };
    const std::vector<Case> cases {
        { "", "It holds 0 values; a curve has 32 values, or 3 lines of 32" },
        { "# only a comment\n", "It holds 0 values" },
        { gamma.substr(0, gamma.rfind(' ')), "It holds 31 values" },
        { gamma + " 255", "It holds 33 values" },
        { gamma + "\n" + gamma + "\n", "It holds 64 values on 2 lines (32, 32)" },
        { gamma + "\n" + gamma + "\n" + gamma.substr(0, gamma.rfind(' ')), "on 3 lines (32, 32, 31)" },
        { gamma + "\n" + gamma + "\n" + gamma + "\n" + gamma, "more than 96 values" },
        { "0 1 2 256", "Line 1: \"256\" is not a whole number from 0 to 255." },
        { "# header\n0 1 -2", "Line 2: \"-2\" is not a whole number" },
        { "0 1 2.5", "\"2.5\" is not a whole number" },
        { "0 0x10", "\"0x10\" is not a whole number" },
        { std::string("0 1 \x01\xFF"), "\"??\" is not a whole number" },
        { flat, "The curve does not rise at level 8: 28 then 28; each value must be above the one before." },
        { falls, "does not rise at level 24: 192 then 150" },
        { gamma + "\n" + falls + "\n" + gamma, "Line 2 (green) does not rise at level 24" },
        { std::string(MaxCurveFileBytes + 1, ' '), "more than the 65536 a curve file may have" },
    };
    for (const Case &c : cases) {
        const CurveParse parsed = parseCurve(c.text, "curve.txt");
        EXPECT_FALSE(parsed.curve) << c.text;
        EXPECT_NE(parsed.message.find(c.message), std::string::npos) << parsed.message;
    }
}

TEST(ScreenCurve, TheCurveOfAPictureIsTheOneMostOfItsColoursAreExactUnder)
{
    // Colours with levels across the whole range, shown through each built-in curve.
    std::vector<SnesWord> words;
    for (int k = 0; k < 24; ++k)
        words.push_back(static_cast<SnesWord>((k % 32) | (((k * 7) % 32) << 5) | (((k * 13 + 5) % 32) << 10)));
    for (const BuiltInCurve which : BuiltInCurves) {
        std::vector<ColorValue> colors;
        for (const SnesWord w : words)
            colors.push_back(builtInCurve(which).colorOf(w));
        const CurveGuess guess = guessCurve(colors);
        EXPECT_EQ(guess.curve, which) << builtInCurveName(which);
        EXPECT_EQ(guess.colors, words.size());
        EXPECT_DOUBLE_EQ(guess.share(), 1.0);
        // A few colours off every curve (a scaled or filtered screenshot) lower the share only.
        colors.push_back(rgb(3, 130, 77));
        colors.push_back(rgb(250, 2, 100));
        const CurveGuess mixed = guessCurve(colors);
        EXPECT_EQ(mixed.curve, which);
        EXPECT_EQ(mixed.exact, words.size());
    }
    // Black and white are exact under bit replication, scaling and the gamma ramp: a tie, which
    // bit replication wins; so it does with no colours at all.
    const std::vector<ColorValue> blackAndWhite { rgb(0, 0, 0), rgb(255, 255, 255) };
    EXPECT_EQ(guessCurve(blackAndWhite).curve, BuiltInCurve::BitReplication);
    EXPECT_EQ(guessCurve(blackAndWhite).exact, 2u);
    EXPECT_EQ(guessCurve({}).curve, BuiltInCurve::BitReplication);
    EXPECT_EQ(guessCurve({}).share(), 0.0);
}

TEST(ScreenCurve, CurveFilesAreReadByNameAndWhatIsNoFileIsRefused)
{
    const std::filesystem::path folder = QUILLO_TEST_DATA "/curves";
    const CurveParse gamma = readCurveFile(folder / "gamma.txt");
    ASSERT_TRUE(gamma.curve) << gamma.message;
    EXPECT_EQ(*gamma.curve, builtInCurve(BuiltInCurve::Gamma));
    EXPECT_EQ(gamma.curve->name(), "gamma.txt");
    const CurveParse shift = readCurveFile(folder / "one-a-line.txt");
    ASSERT_TRUE(shift.curve) << shift.message;
    EXPECT_EQ(*shift.curve, builtInCurve(BuiltInCurve::Shift));
    const CurveParse three = readCurveFile(folder / "three-channels.txt");
    ASSERT_TRUE(three.curve) << three.message;
    EXPECT_EQ(three.curve->levels()[1], builtInCurve(BuiltInCurve::BitReplication).levels()[1]);
    const CurveParse marked = readCurveFile(folder / "marked.txt");
    ASSERT_TRUE(marked.curve) << marked.message;
    EXPECT_EQ(*marked.curve, builtInCurve(BuiltInCurve::Gamma));
    // The file service's fault is kept for a file that could not be read, none for one read.
    const CurveParse missing = readCurveFile(folder / "missing.txt");
    EXPECT_EQ(missing.message, "The file does not exist or cannot be reached.");
    EXPECT_EQ(missing.fault, files::Fault::NotFound);
    const CurveParse notAFile = readCurveFile(folder);
    EXPECT_EQ(notAFile.message, "It is not a regular file.");
    EXPECT_EQ(notAFile.fault, files::Fault::NotAFile);
    EXPECT_EQ(gamma.fault, files::Fault::None);
}
