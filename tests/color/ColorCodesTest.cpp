// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "color/ColorCodes.h"

#include <cmath>
#include <cstdio>
#include <gtest/gtest.h>
#include <limits>

using namespace modHSL;
using namespace modMisc;

// Pins down, with worked values, the functions that split and compose colour values, turn them
// into 15-bit SNES words and hex text, and read, round and write numbers. A colour keeps red in
// its low byte, then green, then blue, so 0x00FF8040 is 64, 128, 255. That colour comes back in
// the composing, SNES word and word text tests, so the chain can be followed by hand. The rounding
// functions answer a result outside their type with an OverflowError, not a wrapped number. The
// tests share no state, so their order is free.
TEST(ChannelFunctions, TakeColourValuesApartAndComposeThem)
{
    struct Case {
        ColorValue c;
        int r, g, b;
    };
    for (const Case &k : {Case{static_cast<ColorValue>(0x80000010), 16, 0, 0}, Case{0x00FF8040, 64, 128, 255},
                          Case{0, 0, 0, 0}, Case{0x00FFFFFF, 255, 255, 255}}) {
        SCOPED_TRACE(k.c);
        EXPECT_EQ(RedOf(k.c), k.r);
        EXPECT_EQ(GreenOf(k.c), k.g);
        EXPECT_EQ(BlueOf(k.c), k.b);
    }
    // A channel above 255 counts as 255, so 300 gives the full red 0x0000FF.
    EXPECT_EQ(ComposeColor(300, 0, 0), 0x0000FF);
    EXPECT_EQ(ComposeColor(255, 255, 255), 16777215);
    EXPECT_EQ(ComposeColor(64, 128, 255), 0x00FF8040);
    // A negative channel counts as 0.
    EXPECT_EQ(ComposeColor(-5, 0x10, -32768), 0x001000);
}

TEST(ChannelFunctions, GreenOfAValueWithBit24SetOverflows)
{
    // Bit 24 lies just above blue. It makes GreenOf throw instead of returning 255, whereas bit 31
    // in 0x80000010 above leaves green at 0.
    EXPECT_THROW(GreenOf(0x0100FF00), OverflowError);
}

TEST(SnesWord, DropsTheThreeLowBitsOfEachChannel)
{
    EXPECT_EQ(SnesWordOf(7, 7, 7), 0);
    EXPECT_EQ(SnesWordOf(8, 8, 8), 0x0421);
    EXPECT_EQ(SnesWordOf(255, 255, 255), 0x7FFF);
    EXPECT_EQ(SnesWordOf(255, 0, 0), 0x001F);
    EXPECT_EQ(SnesWordOf(0, 255, 0), 0x03E0);
    EXPECT_EQ(SnesWordOf(0, 0, 255), 0x7C00);
    // Divided by 8 the channels are 8, 16 and 31. Red takes the low five bits, green the next
    // five, blue the five above: 8 + 16 * 32 + 31 * 1024 = 0x7E08.
    EXPECT_EQ(SnesWordOf(64, 128, 255), 0x7E08);
}

TEST(SnesWord, TextOfTheWorkedWords)
{
    struct Case {
        int word;
        const char *text;
    };
    for (const Case &k : {Case{0, "0000"}, Case{5, "0500"}, Case{0x001F, "1F00"}, Case{0x0100, "0001"},
                          Case{0x03FF, "FF03"}, Case{0x0421, "2104"}, Case{0x7C00, "007C"}, Case{0x7FFF, "FF7F"},
                          Case{0x03E0, "E003"}, Case{0x7E08, "087E"}})
        EXPECT_EQ(SnesWordText(static_cast<Int16>(k.word)), k.text) << k.word;
}

TEST(SnesWord, TextIsTheLowByteThenTheHighByteForEveryWord)
{
    for (int w = 0; w <= 32767; ++w) {
        char expected[8];
        std::snprintf(expected, sizeof expected, "%02X%02X", w & 0xFF, (w >> 8) & 0xFF);
        // ASSERT stops at the first wrong word, where EXPECT could report thousands of them.
        ASSERT_EQ(SnesWordText(static_cast<Int16>(w)), expected) << w;
    }
}

TEST(HexCode, TextValueAndTest)
{
    EXPECT_EQ(HexText(0), "0");
    EXPECT_EQ(HexText(255), "FF");
    EXPECT_EQ(HexText(static_cast<std::int32_t>(0x80000010)), "80000010");
    // The width of the type sets the digits: -1 gives four of them as an Int16 and eight as a
    // 32-bit integer.
    EXPECT_EQ(HexText(static_cast<Int16>(-1)), "FFFF");
    EXPECT_EQ(HexText(0x00FF8040), "FF8040");
    // Every letter in upper case, and all eight digits.
    EXPECT_EQ(HexText(0x00ABCDEF), "ABCDEF");
    EXPECT_EQ(HexText(static_cast<std::int32_t>(0xFFFFFFFF)), "FFFFFFFF");

    struct Value {
        const char *text;
        ColorValue value;
    };
    // 8000 and FFFF read as positive numbers, though as signed 16-bit values they would be
    // negative.
    for (const Value &k : {Value{"FF", 255}, Value{"8000", 32768}, Value{"FFFF", 65535}, Value{"FFFFFF", 16777215},
                           Value{"0", 0}, Value{"000", 0}, Value{"0A9", 0xA9}})
        EXPECT_EQ(HexCodeValue(k.text), k.value) << k.text;

    for (const char *yes : {"0", "FF", "0A9", "FFFFFF"})
        EXPECT_TRUE(Is_Hex_Text(yes)) << yes;
    for (const char *no : {"", "ff", "G", " 1", "1 ", "\xC3\xA9"})
        EXPECT_FALSE(Is_Hex_Text(no)) << no;
}

TEST(LeadingNumber, ReadsTheNumberAtTheStart)
{
    struct Case {
        const char *text;
        double value;
    };
    // Blanks, tabs and line breaks are skipped even between digits. Reading stops where the number
    // cannot go on, so 1E gives 1 because no exponent follows. The last text is split into two
    // literals to keep the 5 out of the hex escape.
    for (const Case &k : {Case{"123", 123}, Case{"1 2 3", 123}, Case{"12abc", 12}, Case{"12.", 12}, Case{"abc", 0},
                          Case{"", 0}, Case{"-5", -5}, Case{"1e3", 1000}, Case{"&HFF", 255}, Case{"&Hff", 255},
                          Case{"\t1\n2", 12}, Case{"12.5", 12.5}, Case{".5", 0.5}, Case{"+7", 7}, Case{"1E", 1},
                          Case{"1e+", 1}, Case{"2E-1x", 0.2}, Case{"-", 0}, Case{".", 0}, Case{"1.2.3", 1.2},
                          Case{"&H", 0}, Case{"&HZZ", 0}, Case{"\xC3\xA9" "5", 0}})
        EXPECT_DOUBLE_EQ(LeadingNumber(k.text), k.value) << '"' << k.text << '"';
}

TEST(LeadingNumber, ANumberBeyondADoubleIsInfinite)
{
    EXPECT_EQ(LeadingNumber("1E999"), std::numeric_limits<double>::infinity());
    EXPECT_EQ(LeadingNumber("-1E999"), -std::numeric_limits<double>::infinity());
    EXPECT_DOUBLE_EQ(LeadingNumber(std::string(10000, '9')), std::numeric_limits<double>::infinity());
}

TEST(Rounding, HalvesGoToTheEvenNeighbour)
{
    struct Case {
        double x;
        int nearest;
    };
    for (const Case &k : {Case{0.5, 0}, Case{1.5, 2}, Case{2.5, 2}, Case{3.5, 4}, Case{12.5, 12}, Case{13.5, 14},
                          Case{254.5, 254}, Case{-0.5, 0}, Case{-1.5, -2}, Case{4.33, 4}, Case{2.67, 3}}) {
        EXPECT_EQ(NearestInt16(k.x), k.nearest) << k.x;
        EXPECT_EQ(NearestInt32(k.x), k.nearest) << k.x;
    }
    EXPECT_EQ(FloorInt16(31.875), 31);
    // Floor goes towards minus infinity; cutting off the fraction would give 0.
    EXPECT_EQ(FloorInt16(-0.5), -1);
}

TEST(Rounding, ResultsOutsideTheRangeOverflow)
{
    EXPECT_EQ(NearestInt16(32767.4), 32767);
    // The range applies to the rounded value: -32768.5 ties to the even -32768 and fits, while
    // 32767.5 ties to 32768 and throws.
    EXPECT_EQ(NearestInt16(-32768.5), -32768);
    EXPECT_THROW(NearestInt16(32767.5), OverflowError);
    EXPECT_THROW(NearestInt16(-32769), OverflowError);
    EXPECT_THROW(FloorInt16(32768), OverflowError);
    EXPECT_THROW(FloorInt16(-32768.5), OverflowError);
    EXPECT_EQ(NearestInt32(2147483647.4), 2147483647);
    EXPECT_THROW(NearestInt32(2147483647.5), OverflowError);
    EXPECT_THROW(NearestInt32(-2147483649.0), OverflowError);
    // NaN compares false with every bound, so a check that only asks for too small or too large
    // would let it through.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(NearestInt16(bad), OverflowError);
        EXPECT_THROW(NearestInt32(bad), OverflowError);
        EXPECT_THROW(FloorInt16(bad), OverflowError);
    }
}

TEST(NumberText, WritesWholeValuesAsDigitsAndOthersShortest)
{
    struct Case {
        double x;
        const char *text;
    };
    // At most 15 significant digits are written, hence the fifteen threes. 999999999999999 still
    // fits as plain digits, while 1e15 would need sixteen and takes the exponent form.
    for (const Case &k : { Case { 0, "0" }, Case { 255, "255" }, Case { -5, "-5" }, Case { 12.5, "12.5" },
             Case { 1e20, "1E+20" }, Case { -0.0, "0" }, Case { 0.1, "0.1" }, Case { 1.0 / 3, "0.333333333333333" },
             Case { 999999999999999, "999999999999999" }, Case { -999999999999999, "-999999999999999" },
             Case { 1e15, "1E+15" } })
        EXPECT_EQ(NumberText(k.x), k.text) << k.x;
}
