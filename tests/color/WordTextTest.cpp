// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Colour words as typed on a command line and as printed.
#include "color/WordText.h"
#include "palette/SnesLevels.h"

#include <gtest/gtest.h>
#include <optional>
#include <string_view>
#include <vector>

namespace {

TEST(WordText, ParsesTheThreeHexFormsAndColours)
{
    struct Case {
        const char *text;
        std::optional<std::uint16_t> word;
    };
    const std::vector<Case> cases {
        { "$7FFF", 0x7FFF },
        { "0x7fff", 0x7FFF },
        { "0X001F", 0x001F },
        { "7C00", 0x7C00 },
        { "1f", 0x001F },
        { "$FFFF", 0xFFFF }, // bit 15 may be asked for
        { "#FFFFFF", 0x7FFF },
        { "#FF8040", 0x221F }, // #RRGGBB: red 31, green 16, blue 8
        { "#070707", 0x0000 },
        { "#080808", 0x0421 },
        { "", std::nullopt },
        { "$", std::nullopt },
        { "0x", std::nullopt },
        { "12345", std::nullopt },
        { "-1", std::nullopt },
        { "+7F", std::nullopt },
        { "7FFG", std::nullopt },
        { "#FFF", std::nullopt },
        { "#FFFFFFF", std::nullopt },
        { "#GGGGGG", std::nullopt },
        { "$7F FF", std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(rom::parseWord(c.text), c.word) << '"' << c.text << '"';
}

TEST(WordText, PrintsWordsBytesColoursAndOffsets)
{
    EXPECT_EQ(rom::wordText(0x7FFF), "$7FFF");
    EXPECT_EQ(rom::wordText(0x001F), "$001F");
    EXPECT_EQ(rom::wordBytesText(0x7FFF), "FF 7F");
    EXPECT_EQ(rom::wordBytesText(0x03E0), "E0 03");
    // Bit replication: 31 widens to 255, 16 to 132, 1 to 8; bit 15 is no colour.
    EXPECT_EQ(rom::colorText(palette::colorOf(0x7FFF)), "#FFFFFF");
    EXPECT_EQ(rom::colorText(palette::colorOf(0x0410)), "#840008");
    EXPECT_EQ(rom::colorText(palette::colorOf(0x8000)), "#000000");
    // The word of a widened colour is the word again.
    for (std::uint16_t w = 0; w < 0x8000; w = static_cast<std::uint16_t>(w + 97))
        ASSERT_EQ(palette::wordOf(palette::colorOf(w)), w);
    EXPECT_EQ(rom::offsetText(0x12345), "0x012345");
    EXPECT_EQ(rom::offsetText(0), "0x000000");
}

// Words handed over by a script: the command line's forms between blanks, commas and line ends.
TEST(WordText, ReadsAWordListOrSaysWhichLineIsWrong)
{
    struct Case {
        std::string text;
        std::vector<std::uint16_t> words; // empty: refused
        std::string message = "";
    };
    const std::vector<Case> cases {
        { "7FFF", { 0x7FFF } },
        { "$7FFF,0x001F #FFFFFF\n", { 0x7FFF, 0x001F, 0x7FFF } },
        { " \t1f ,, 3e0\r\n\r\n7c00\n", { 0x001F, 0x03E0, 0x7C00 } },
        { "$8000", { 0x8000 } }, // bit 15 is the caller's to refuse
        { "", {}, "no words" },
        { " ,\n\n", {}, "no words" },
        { "7FFF\n001F\nXYZ 7FFF", {}, "line 3: \"XYZ\" is not a colour word" },
        { "dw $7FFF", {}, "line 1: \"dw\" is not" },
        { "FF 7F 1F", { 0x00FF, 0x007F, 0x001F } }, // each a word, never bytes
        { "12345678901234567890", {}, "line 1: \"1234567890123456...\" is not" },
        { "1 2 3 4 5", {}, "line 1: more than 4 words" },
        { std::string("7FFF\0", 5), {}, "line 1: \"7FFF" },
    };
    for (const Case &c : cases) {
        const rom::WordList list = rom::parseWordList(c.text, 4);
        if (c.words.empty()) {
            EXPECT_FALSE(list.words) << c.text;
            EXPECT_EQ(list.message.rfind(c.message, 0), 0u) << c.text << ": " << list.message;
        } else {
            ASSERT_TRUE(list.words) << c.text << ": " << list.message;
            EXPECT_EQ(*list.words, c.words) << c.text;
        }
    }
    // The colours among the words are kept with their places, for a screen curve to read them.
    const rom::WordList colors = rom::parseWordList("#102030 7FFF\n#0a0B0c", 4);
    ASSERT_TRUE(colors.words);
    const std::vector<std::pair<std::size_t, ColorValue>> expected { { 0, 0x302010 }, { 2, 0x0C0B0A } };
    EXPECT_EQ(colors.colors, expected);
    EXPECT_EQ(rom::parseColor("#0a0B0c"), ColorValue { 0x0C0B0A });
    for (const char *text : { "#12345", "#1234567", "123456", "#12345G", "#-12345", "# 12345" })
        EXPECT_FALSE(rom::parseColor(text)) << text;
}

} // namespace

TEST(WordText, ReadsOffsetsInHexOrDecimal)
{
    const std::vector<std::pair<std::string_view, std::optional<std::size_t>>> cases {
        { "0x20000", 0x20000 },
        { "$7FC0", 0x7FC0 },
        { "0XffC0", 0xFFC0 },
        { "131072", 131072 },
        { " 16", std::nullopt },
        { "0", 0 },
        { "", std::nullopt },
        { "0x", std::nullopt },
        { "$", std::nullopt },
        { "12a", std::nullopt },
        { "-1", std::nullopt },
        { "0x1 2", std::nullopt },
        { "$04:8000", std::nullopt },
        { "99999999999999999999999", std::nullopt },
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(rom::parseOffset(text), expected) << text;
}
