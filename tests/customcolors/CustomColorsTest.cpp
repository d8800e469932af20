// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "customcolors/CustomColors.h"
#include "TempFolder.h"
#include "customcolors/ProfileFile.h"

#include <gtest/gtest.h>

#include <random>

using namespace modINI;

namespace {

// Checks the conversion between colour bytes and hexadecimal text, alone and through an INI file.
// A byte becomes four characters, of which decoding uses the last two; the decoded length is the
// text length divided by four, rounded, plus one, and at least 64 unless the text is empty.
// DecodeCustomColors puts its result in the global CustomColorBuffer, so a test must copy what it
// wants to keep before decoding again. ReadIniString hands back at most 254 characters, two fewer
// than sixteen colours take, and several tests follow the effect of that cut.
std::vector<std::uint8_t> zeros(std::size_t n)
{
    return std::vector<std::uint8_t>(n, 0);
}

// Sixteen ordinary colours: red, green and blue differ in every byte, the fourth byte is 0.
std::vector<std::uint8_t> sixteenColours()
{
    // The terms stay within a byte up to the end: i = 15 gives 241, 150, 145. The closing 0
    // matters for byte 63, whose digits a 254-character read cuts off.
    std::vector<std::uint8_t> bytes;
    for (int i = 0; i < 16; ++i)
        for (int b : { 16 * i + 1, 255 - 7 * i, 3 * i + 100, 0 })
            bytes.push_back(static_cast<std::uint8_t>(b));
    return bytes;
}

TEST(HexPad, PadsWithZerosAndKeepsTheLastDigits)
{
    struct Case {
        std::int32_t value;
        Int16 width;
        const char *text;
    };
    // Negative values are taken as 32 bits: -1 is FFFFFFFF, so width 4 keeps FFFF and width 9 puts
    // one zero in front. 0x12345 at width 4 loses its leading 1.
    for (const Case &c : { Case { 0, 4, "0000" }, Case { 10, 4, "000A" }, Case { 255, 4, "00FF" },
             Case { 0x12345, 4, "2345" }, Case { -1, 4, "FFFF" }, Case { 255, 1, "F" }, Case { 0, 1, "0" },
             Case { 5, 10, "0000000005" }, Case { -1, 9, "0FFFFFFFF" } }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HexPad(c.value, c.width), c.text);
    }
}

TEST(EncodeCustomColors, WritesEveryByteAsFourCharacters)
{
    // No bytes give an empty text, not a padded one; the minimum of 64 bytes belongs to decoding.
    EXPECT_EQ(EncodeCustomColors({}), "");
    EXPECT_EQ(EncodeCustomColors({ 255, 128, 0, 0 }), "00FF008000000000");
    EXPECT_EQ(EncodeCustomColors(std::vector<std::uint8_t>(64, 0xFE)).size(), 256U);
    EXPECT_EQ(EncodeCustomColors(zeros(64)), std::string(256, '0'));
}

// The name becomes part of the test's name, so it must be unique in the suite and made of letters
// and digits.
struct DecodeCase {
    const char *name;
    std::string text;
    std::vector<std::uint8_t> expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the case.
void PrintTo(const DecodeCase &c, std::ostream *os)
{
    *os << c.name;
}

// Works on a copy, so the caller's vector is untouched. An index must lie inside it, since
// operator[] does not check.
std::vector<std::uint8_t> with(std::vector<std::uint8_t> bytes, std::initializer_list<std::pair<int, int>> set)
{
    for (auto [index, value] : set)
        bytes[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
    return bytes;
}

class DecodeCustomColorsCases : public ::testing::TestWithParam<DecodeCase> { };

TEST_P(DecodeCustomColorsCases, SetsTheBuffer)
{
    // Old contents show that decoding replaces the buffer; without them EmptyGivesEmpty could pass
    // by doing nothing.
    CustomColorBuffer = { 1, 2, 3 };
    DecodeCustomColors(GetParam().text);
    EXPECT_EQ(CustomColorBuffer, GetParam().expected);
}

// The first two characters of a group are ignored, so FF10 gives 0x10 and ZZ2f gives 0x2F. The
// garbage text splits into six groups of four: zz, G1, -1 and the two non-ASCII bytes read as 0,
// while a space before or after F still gives 15, at bytes 2 and 3.
INSTANTIATE_TEST_SUITE_P(Codec, DecodeCustomColorsCases,
    ::testing::Values(DecodeCase { "EmptyGivesEmpty", "", {} },
        // NearestInt32(0.5) = 0: one byte, nothing read, padded to 64.
        DecodeCase { "TwoCharacters", "FF", zeros(64) }, DecodeCase { "ThreeCharactersReadNothing", "00F", zeros(64) },
        // NearestInt32(1.5) = 2: three bytes of which byte 0 is read.
        DecodeCase { "SixCharacters", "00AB00", with(zeros(64), { { 0, 0xAB } }) },
        DecodeCase { "OnlyTheLastTwoOfEachGroupCount", "FF10ZZ2f", with(zeros(64), { { 0, 0x10 }, { 1, 0x2F } }) },
        DecodeCase { "GarbageReadsAsZeroOrItsLeadingDigits", "00zz00G100 F00F 00-100\xC3\xA9",
            with(zeros(64), { { 2, 15 }, { 3, 15 } }) },
        // 1000 characters: NearestInt32(250) + 1 bytes, the last one past what is read.
        DecodeCase { "LongTextKeepsItsLength", std::string(1000, '1'),
            with(std::vector<std::uint8_t>(251, 0x11), { { 250, 0 } }) }),
    [](const auto &tested) { return std::string(tested.param.name); });

TEST(DecodeCustomColors, AStored256CharacterValueReadsAs254AndDecodesTo65Bytes)
{
    TempFolder dir;
    const auto file = dir / "kolri.ini";
    const std::vector<std::uint8_t> colours = sixteenColours();
    const std::string stored = EncodeCustomColors(colours);
    ASSERT_EQ(stored.size(), 256U);
    // The caller adds the quotes and the read takes them off, so the limit of 254 counts only the
    // characters between them.
    ASSERT_TRUE(WriteIniString(file, "Settings", "CustomColors", "\"" + stored + "\""));

    const std::string text = ReadIniString(file, "Settings", "CustomColors", "");
    ASSERT_EQ(text, stored.substr(0, 254));
    // Byte 63 is written at characters 252 to 255. The cut removes its two significant digits and
    // leaves 00, which reads as 0.
    DecodeCustomColors(text);
    ASSERT_EQ(CustomColorBuffer.size(), 65U);
    // Bytes 0 to 62 come back; 63, the last colour's fourth byte, and 64 are 0.
    EXPECT_EQ(std::vector<std::uint8_t>(CustomColorBuffer.begin(), CustomColorBuffer.begin() + 64), colours);
    EXPECT_EQ(CustomColorBuffer[64], 0);

    // A 254-character text decodes to 65 bytes, which encode to 260 characters.
    EXPECT_EQ(EncodeCustomColors(CustomColorBuffer).size(), 260U);
    // And that text, stored and read back, gives the same sixteen colours again.
    ASSERT_TRUE(WriteIniString(file, "Settings", "CustomColors", "\"" + EncodeCustomColors(CustomColorBuffer) + "\""));
    // The 260 characters are cut to 254 again, so repeated saves and starts settle on the same
    // bytes and do not lose more each time.
    DecodeCustomColors(ReadIniString(file, "Settings", "CustomColors", ""));
    EXPECT_EQ(std::vector<std::uint8_t>(CustomColorBuffer.begin(), CustomColorBuffer.begin() + 64), colours);
}

TEST(DecodeCustomColors, AFullTextDecodesTo65BytesAndKeepsTheFourthBytes)
{
    std::vector<std::uint8_t> bytes = sixteenColours();
    bytes[3] = 0xFE;
    // No file lies between, so all 256 characters arrive: 256 / 4 + 1 = 65 bytes, one more than
    // was encoded, and only the first 64 are compared.
    DecodeCustomColors(EncodeCustomColors(bytes));
    ASSERT_EQ(CustomColorBuffer.size(), 65U);
    EXPECT_EQ(CustomColorBuffer[3], 0xFE);
    EXPECT_EQ(std::vector<std::uint8_t>(CustomColorBuffer.begin(), CustomColorBuffer.begin() + 64), bytes);
}

// Hand-edited and damaged settings files, read and decoded as at start-up: never a crash, and
// the buffer is empty or holds at least 64 bytes, as many as the length says.
TEST(CustomColorsFuzz, AnyFileReadsAndDecodesWithoutFailing)
{
    TempFolder dir;
    const auto file = dir / "kolri.ini";
    // A constant seed makes a failing round come back in the next run.
    std::mt19937 random(20260501);
    // The lengths are given because the second literal starts with a NUL, at which a plain
    // C-string constructor would stop and add nothing.
    const std::string alphabet
        = std::string("0123456789ABCDEFabcdef&H[]=\"' \t\r\n;#-+.eE", 40) + std::string("\0\xFF\x80", 3);
    const std::vector<std::string> pieces = { "[Settings]\n", "CustomColors=", "customcolors = \"", "\"\n", "\n" };
    for (int round = 0; round < 3000; ++round) {
        std::string bytes;
        const int parts = static_cast<int>(random() % 12);
        for (int p = 0; p < parts; ++p) {
            // About a third of the parts are real INI fragments, so that some files get as far as
            // a value under the right key. The noise runs to 299 bytes, enough to pass the limit
            // of 254.
            if (random() % 3 == 0) {
                bytes += pieces[random() % pieces.size()];
            } else {
                const std::size_t n = random() % 300;
                for (std::size_t i = 0; i < n; ++i)
                    bytes
                        += random() % 4 == 0 ? static_cast<char>(random() % 256) : alphabet[random() % alphabet.size()];
            }
        }
        writeBytes(file, bytes);
        const std::string text = ReadIniString(file, "Settings", "CustomColors", "");
        ASSERT_LE(text.size(), 254U);
        DecodeCustomColors(text);
        if (text.empty()) {
            ASSERT_TRUE(CustomColorBuffer.empty());
        } else {
            // For 254 characters this is 64 + 1 = 65; for 3 it is 1 + 1 = 2, which the minimum
            // raises to 64.
            const std::size_t expected
                = static_cast<std::size_t>(modMisc::NearestInt32(static_cast<double>(text.size()) / 4.0)) + 1;
            ASSERT_EQ(CustomColorBuffer.size(), std::max<std::size_t>(expected, 64)) << text;
        }
        // Whatever was read encodes to four characters a byte and decodes to the same bytes.
        const std::vector<std::uint8_t> decoded = CustomColorBuffer;
        // Encoding 64 bytes and decoding them gives 65, so only the leading bytes are compared
        // with the copy.
        DecodeCustomColors(EncodeCustomColors(decoded));
        if (!decoded.empty()) {
            ASSERT_EQ(std::vector<std::uint8_t>(
                          CustomColorBuffer.begin(), CustomColorBuffer.begin() + static_cast<long>(decoded.size())),
                decoded);
        }
    }
}

TEST(CustomColorsFuzz, RandomColoursSurviveAStoreAndARead)
{
    TempFolder dir;
    const auto file = dir / "kolri.ini";
    std::mt19937 random(7);
    for (int round = 0; round < 500; ++round) {
        std::vector<std::uint8_t> colours(64);
        // The fourth bytes are 0 because byte 63 would not survive the 254-character cut; the
        // other three take the full range of 0 to 255.
        for (std::size_t i = 0; i < 64; ++i)
            colours[i] = i % 4 == 3 ? 0 : static_cast<std::uint8_t>(random() % 256);
        ASSERT_TRUE(WriteIniString(file, "Settings", "CustomColors", "\"" + EncodeCustomColors(colours) + "\""));
        DecodeCustomColors(ReadIniString(file, "Settings", "CustomColors", ""));
        ASSERT_EQ(std::vector<std::uint8_t>(CustomColorBuffer.begin(), CustomColorBuffer.begin() + 64), colours);
    }
}

} // namespace
