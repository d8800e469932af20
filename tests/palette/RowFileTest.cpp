// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "palette/RowFile.h"

#include <gtest/gtest.h>

using namespace palette;
using Colors = std::vector<ColorValue>;

TEST(RowFile, RowsWriteAndReadBack)
{
    // A row of picked colours only is written as earlier programs read it.
    EXPECT_EQ(writeRowFile(pickedEntries({ 0x00FF8040, 0 })), "Quillo palette row 1\nFF8040\n000000\n");
    // A word keeps its kind: it is written as a word.
    EXPECT_EQ(writeRowFile({ RowEntry::picked(0x00FF8040), RowEntry::ofWord(0x0213), RowEntry::ofWord(0x7FFF) }),
        "Quillo palette row 2\nFF8040\n$0213\n$7FFF\n");
    for (const RowEntries &entries : { RowEntries {}, pickedEntries({ 0x00FFFFFF }),
             pickedEntries(Colors(16, 0x00318C63)), RowEntries { RowEntry::ofWord(0), RowEntry::picked(0x000213) },
             wordEntries(std::vector<SnesWord>(16, 0x318C)) }) {
        const auto back = readRowFile(writeRowFile(entries));
        ASSERT_TRUE(std::holds_alternative<RowEntries>(back));
        EXPECT_EQ(std::get<RowEntries>(back), entries);
    }
    // Line ends of other systems, blank lines and lowercase digits are read too.
    const auto crlf = readRowFile("Quillo palette row 2\r\n\r\nff8040\r\n$7fff\r\n0000ff");
    ASSERT_TRUE(std::holds_alternative<RowEntries>(crlf));
    EXPECT_EQ(std::get<RowEntries>(crlf),
        (RowEntries { RowEntry::picked(0x00FF8040), RowEntry::ofWord(0x7FFF), RowEntry::picked(0x0000FF) }));
}

TEST(RowFile, DamagedFilesAreRefusedWithTheReason)
{
    struct Case {
        std::string contents;
        const char *message;
    };
    std::string seventeen = "Quillo palette row 1\n";
    for (int i = 0; i < 17; ++i)
        seventeen += "000000\n";
    for (const Case &c : {
             Case { "", "The file is empty." },
             Case { "Quillo palette row 3\n",
                 "The file does not begin with \"Quillo palette row 1\" or \"Quillo palette row 2\"." },
             // Words are of the second kind only, and no more than 15 bits.
             Case { "Quillo palette row 1\n$0213\n", "Line 2 is not a color of six hexadecimal digits." },
             Case { "Quillo palette row 2\n$8000\n", "Line 2 is not a word of four hexadecimal digits up to $7FFF." },
             Case { "Quillo palette row 2\n$02G3\n", "Line 2 is not a word" },
             Case { "Quillo palette row 2\n$213\n", "Line 2 is neither a color of six hexadecimal digits nor a word" },
             Case { std::string("\0\0\0", 3), "The file does not begin with" },
             Case { "Quillo palette row 1\nFF804\n", "Line 2 is not a color of six hexadecimal digits." },
             Case { "Quillo palette row 1\n000000\nGG8040\n", "Line 3 is not a color of six hexadecimal digits." },
             Case { "Quillo palette row 1\n 00000\n", "Line 2 is not a color" },
             Case { seventeen, "Line 18 holds a color beyond the row's 16." },
         }) {
        SCOPED_TRACE(c.contents);
        const auto result = readRowFile(c.contents);
        ASSERT_TRUE(std::holds_alternative<RowFileError>(result));
        EXPECT_EQ(std::get<RowFileError>(result).message.rfind(c.message, 0), 0u)
            << std::get<RowFileError>(result).message;
    }
}
