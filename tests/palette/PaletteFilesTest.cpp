// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "palette/PaletteFiles.h"

#include "../customcolors/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#ifndef _WIN32
#include <sys/stat.h>
#endif

using namespace palette;
namespace fs = std::filesystem;

namespace {

constexpr ColorValue White = 0xFFFFFF;
constexpr ColorValue Red = 0x0000FF;
// Red 99, green 99, blue 99: the SNES word 0x318C widened by bit replication.
constexpr ColorValue Grey318C = 0x636363;

std::string bytesOf(std::initializer_list<unsigned> values)
{
    std::string s;
    for (unsigned v : values)
        s += static_cast<char>(v);
    return s;
}

// 256 RGB triplets: colour i is (i, 255 - i, i / 2).
std::string rgbTable()
{
    std::string s;
    for (unsigned i = 0; i < 256; ++i)
        s += bytesOf({ i, 255 - i, i / 2 });
    return s;
}

ColorValue rgb(unsigned r, unsigned g, unsigned b)
{
    return static_cast<ColorValue>(r | (g << 8) | (b << 16));
}

std::vector<ColorValue> rgbTableColors(std::size_t count)
{
    std::vector<ColorValue> colors;
    for (unsigned i = 0; i < count; ++i)
        colors.push_back(rgb(i, 255 - i, i / 2));
    return colors;
}

std::string gimpLines(std::size_t count)
{
    std::string s = "GIMP Palette\n";
    for (std::size_t i = 0; i < count; ++i)
        s += "1 2 3\n";
    return s;
}

struct ReadCase {
    const char *name;
    std::string fileName;
    std::string bytes;
    PaletteFileKind kind;
    std::vector<ColorValue> colors; // empty: refused
    std::string message; // a part of the refusal's message
};

void PrintTo(const ReadCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadCases : public ::testing::TestWithParam<ReadCase> { };

TEST_P(ReadCases, GiveTheColorsOrSayWhatIsWrong)
{
    const ReadCase &c = GetParam();
    const PaletteReadResult result = parsePalette(c.bytes, c.fileName);
    if (c.colors.empty()) {
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.colors.empty());
        EXPECT_NE(result.message.find(c.message), std::string::npos) << result.message;
        return;
    }
    ASSERT_TRUE(result) << result.message;
    EXPECT_EQ(result.kind, c.kind);
    EXPECT_EQ(result.colors, c.colors);
}

const std::string LongLine = "1 2 3 " + std::string(1100, 'x') + "\n";

INSTANTIATE_TEST_SUITE_P(PaletteFiles, ReadCases,
    ::testing::Values(
        ReadCase { "GimpWithFieldsCommentsNamesAndCrLf", "row.gpl",
            "GIMP Palette\r\nName: Hero\r\nColumns: 16\r\n#\r\n# a comment\r\n255 255 255\tWhite\r\n\r\n  0\t0 255 "
            "Blue\r\n 99  99  99\r\n",
            PaletteFileKind::Gimp, { White, 0xFF0000, Grey318C }, "" },
        ReadCase { "GimpAfterAByteOrderMarkWithoutALastLineBreak", "x.gpl", "\xEF\xBB\xBFGIMP Palette\n255 0 0",
            PaletteFileKind::Gimp, { Red }, "" },
        ReadCase { "GimpTextWinsOverThePalSuffix", "x.pal", "GIMP Palette\n1 2 3\n", PaletteFileKind::Gimp,
            { rgb(1, 2, 3) }, "" },
        ReadCase {
            "GimpWithoutColors", "x.gpl", "GIMP Palette\nName: empty\n", PaletteFileKind::Gimp, {}, "holds no colors" },
        ReadCase { "GimpColorOfTwoNumbers", "x.gpl", "GIMP Palette\nName: n\n255 0\n", PaletteFileKind::Gimp, {},
            "Line 3 is not a color" },
        ReadCase { "GimpChannelAbove255", "x.gpl", "GIMP Palette\n0 256 0\n", PaletteFileKind::Gimp, {},
            "Line 2 is not a color" },
        ReadCase { "GimpNegativeChannel", "x.gpl", "GIMP Palette\n0 -1 0\n", PaletteFileKind::Gimp, {},
            "Line 2 is not a color" },
        ReadCase { "GimpHugeNumber", "x.gpl", "GIMP Palette\n99999999999999999999 0 0\n", PaletteFileKind::Gimp, {},
            "Line 2 is not a color" },
        ReadCase { "GimpOverLongLine", "x.gpl", "GIMP Palette\n1 2 3\n" + LongLine, PaletteFileKind::Gimp, {},
            "Line 3 is longer than 1024 characters" },
        ReadCase { "GimpWithANulByte", "x.gpl", std::string("GIMP Palette\n1 2 3\n1 2\0 3\n", 24),
            PaletteFileKind::Gimp, {}, "Line 3 holds a NUL byte" },
        ReadCase { "GimpOfTheMostColors", "x.gpl", gimpLines(MaxPaletteColors), PaletteFileKind::Gimp,
            std::vector<ColorValue>(MaxPaletteColors, rgb(1, 2, 3)), "" },
        ReadCase { "GimpOfTooManyColors", "x.gpl", gimpLines(MaxPaletteColors + 1), PaletteFileKind::Gimp, {},
            "more than 4096 colors" },
        ReadCase { "GplSuffixOnBinaryBytes", "x.gpl", bytesOf({ 0xFF, 0x7F }), PaletteFileKind::Gimp, {},
            "does not start with \"GIMP Palette\"" },

        ReadCase { "JascWithCrLf", "x.pal", "JASC-PAL\r\n0100\r\n2\r\n255 255 255\r\n99 99 99\r\n",
            PaletteFileKind::Jasc, { White, Grey318C }, "" },
        ReadCase { "JascWithAlphaAndLfAndMoreLinesAfter", "x.pal", "JASC-PAL\n0100\n1\n255 0 0 255\nrest\n",
            PaletteFileKind::Jasc, { Red }, "" },
        ReadCase { "JascTextWinsOverTheBinSuffix", "x.bin", "JASC-PAL\n0100\n1\n1 2 3\n", PaletteFileKind::Jasc,
            { rgb(1, 2, 3) }, "" },
        ReadCase { "JascOfAnotherVersion", "x.pal", "JASC-PAL\n0200\n1\n1 2 3\n", PaletteFileKind::Jasc, {},
            "Line 2 should be the version 0100" },
        ReadCase { "JascWithoutACount", "x.pal", "JASC-PAL\n0100\n", PaletteFileKind::Jasc, {},
            "Line 3, the number of colors, is missing" },
        ReadCase { "JascCountOfZero", "x.pal", "JASC-PAL\n0100\n0\n", PaletteFileKind::Jasc, {},
            "Line 3 should be the number of colors, but it is \"0\"" },
        ReadCase { "JascCountNotANumber", "x.pal", "JASC-PAL\n0100\nsixteen\n", PaletteFileKind::Jasc, {},
            "but it is \"sixteen\"" },
        ReadCase { "JascHugeCount", "x.pal", "JASC-PAL\n0100\n4294967297\n1 2 3\n", PaletteFileKind::Jasc, {},
            "says it holds 4294967297 colors, more than the 4096" },
        ReadCase { "JascCutShort", "x.pal", "JASC-PAL\n0100\n16\n1 2 3\n4 5 6\n", PaletteFileKind::Jasc, {},
            "says it holds 16 colors, but it ends after 2" },
        ReadCase { "JascColorWithAFifthNumber", "x.pal", "JASC-PAL\n0100\n1\n1 2 3 4 5\n", PaletteFileKind::Jasc, {},
            "Line 4 is not a color" },
        ReadCase { "JascColorWithLetters", "x.pal", "JASC-PAL\n0100\n1\n1 2 x3\n", PaletteFileKind::Jasc, {},
            "Line 4 is not a color" },
        ReadCase { "PalSuffixOnOtherText", "x.pal", "# Palette\n0 1 2 3\n", PaletteFileKind::Jasc, {},
            "does not start with \"JASC-PAL\"" },

        ReadCase { "ActWithCountUsesOnlyThoseColors", "x.act", rgbTable() + bytesOf({ 0, 5, 0xFF, 0xFF }),
            PaletteFileKind::AdobeColorTable, rgbTableColors(5), "" },
        ReadCase { "ActWithCountAndAPalSuffix", "x.pal", rgbTable() + bytesOf({ 1, 0, 0, 3 }),
            PaletteFileKind::AdobeColorTable, rgbTableColors(256), "" },
        ReadCase { "ActOf768Bytes", "x.ACT", rgbTable(), PaletteFileKind::AdobeColorTable, rgbTableColors(256), "" },
        ReadCase { "ActWithACountOfZero", "x.act", rgbTable() + bytesOf({ 0, 0, 0xFF, 0xFF }),
            PaletteFileKind::AdobeColorTable, {}, "says it holds no colors" },
        ReadCase { "ActWithTooLargeACount", "x.act", rgbTable() + bytesOf({ 1, 1, 0xFF, 0xFF }),
            PaletteFileKind::AdobeColorTable, {}, "says it holds 257 colors, but it has room for 256" },
        ReadCase { "ActOfAnotherSize", "x.act", rgbTable().substr(0, 700), PaletteFileKind::AdobeColorTable, {},
            "It holds 700 bytes, but an Adobe color table holds 768 or 772" },

        ReadCase { "RawRgbAsPal", "x.pal", rgbTable(), PaletteFileKind::RawRgb, rgbTableColors(256), "" },
        ReadCase { "RawRgbWithoutASuffix", "palette", rgbTable(), PaletteFileKind::RawRgb, rgbTableColors(256), "" },
        ReadCase { "PalSuffixOnBinaryOfAnotherSize", "x.pal", std::string(512, '\x01'), PaletteFileKind::RawRgb, {},
            "It holds 512 bytes, but a raw RGB palette holds 768" },

        ReadCase { "SnesWordsLowByteFirst", "x.bin", bytesOf({ 0xFF, 0x7F, 0x8C, 0x31, 0x1F, 0x00 }),
            PaletteFileKind::SnesWords, { White, Grey318C, Red }, "" },
        ReadCase { "SnesWordsWithBit15ReadWithoutIt", "x.BIN", bytesOf({ 0xFF, 0xFF, 0x00, 0x80 }),
            PaletteFileKind::SnesWords, { White, 0 }, "" },
        ReadCase { "SnesWordsOfAWholeColorMemory", "cgram.bin", std::string(512, '\0'), PaletteFileKind::SnesWords,
            std::vector<ColorValue>(256, 0), "" },
        ReadCase { "SnesWordsBeyondTheColorMemory", "x.bin", std::string(514, '\0'), PaletteFileKind::SnesWords, {},
            "It holds 514 bytes, but a file of SNES palette words holds at most 512" },
        ReadCase { "SnesWordsOfAnOddSize", "x.bin", bytesOf({ 0xFF, 0x7F, 0x00 }), PaletteFileKind::SnesWords, {},
            "It holds 3 bytes, an odd number" },
        ReadCase { "SnesWordsWithoutASuffix", "dump", bytesOf({ 0x1F, 0x00, 0x00, 0x7C }), PaletteFileKind::SnesWords,
            { Red, 0xFF0000 }, "" },
        ReadCase { "TextWithoutASuffixIsNotTakenForWords", "notes", "some text\n", PaletteFileKind::RawRgb, {},
            "It is text, but neither a GIMP nor a JASC palette" },
        ReadCase { "BinaryOfNoKnownSize", "x.dat", std::string(1001, '\x02'), PaletteFileKind::RawRgb, {},
            "Quillo cannot tell what kind of palette it is" },

        ReadCase { "Empty", "x.gpl", "", PaletteFileKind::Gimp, {}, "The file is empty." },
        ReadCase { "RiffPalette", "x.pal", std::string("RIFF\x10\0\0\0PAL data", 16), PaletteFileKind::Jasc, {},
            "a RIFF palette" },
        ReadCase { "LargerThanTheLimit", "x.gpl", "GIMP Palette\n" + std::string(MaxPaletteFileBytes, '#'),
            PaletteFileKind::Gimp, {}, "more than the 1048576 a palette file may have" }),
    [](const auto &param) { return std::string(param.param.name); });

struct RoundTrip {
    PaletteFileKind kind;
    const char *fileName;
    std::vector<ColorValue> colors;
    std::vector<ColorValue> readBack;
};

void PrintTo(const RoundTrip &c, std::ostream *os)
{
    *os << c.fileName;
}

class RoundTrips : public ::testing::TestWithParam<RoundTrip> { };

// Colours of which only some are exact SNES colours: 0x123456 keeps its five high bits.
const std::vector<ColorValue> Row = { White, Grey318C, 0x123456, 0 };
std::vector<ColorValue> padded(std::vector<ColorValue> colors)
{
    colors.resize(FixedPaletteColors, 0);
    return colors;
}

TEST_P(RoundTrips, WrittenColorsReadBackAsTheSameKind)
{
    const RoundTrip &c = GetParam();
    const std::optional<std::string> bytes = paletteFileBytes(c.kind, c.colors, "Hero");
    ASSERT_TRUE(bytes);
    const PaletteReadResult read = parsePalette(*bytes, c.fileName);
    ASSERT_TRUE(read) << read.message;
    EXPECT_EQ(read.kind, c.kind);
    EXPECT_EQ(read.colors, c.readBack);
}

INSTANTIATE_TEST_SUITE_P(PaletteFiles, RoundTrips,
    ::testing::Values(RoundTrip { PaletteFileKind::Gimp, "x.gpl", Row, Row },
        RoundTrip { PaletteFileKind::Jasc, "x.pal", Row, Row },
        RoundTrip { PaletteFileKind::AdobeColorTable, "x.act", Row, Row },
        RoundTrip { PaletteFileKind::RawRgb, "x.pal", Row, padded(Row) },
        // Blue 0x12, green 0x34, red 0x56 keep 2, 6, 10 of 31: 0x10, 0x31, 0x52 by bit replication.
        RoundTrip { PaletteFileKind::SnesWords, "x.bin", Row, { White, Grey318C, 0x103152, 0 } },
        RoundTrip { PaletteFileKind::Gimp, "x.gpl", rgbTableColors(256), rgbTableColors(256) },
        RoundTrip { PaletteFileKind::AdobeColorTable, "x.act", rgbTableColors(256), rgbTableColors(256) }));

TEST(PaletteFileBytes, AreWhatEachFormatPrescribes)
{
    const std::vector<ColorValue> row = { White, Grey318C };
    EXPECT_EQ(paletteFileBytes(PaletteFileKind::Gimp, row, "Hero"),
        "GIMP Palette\nName: Hero\nColumns: 16\n#\n255 255 255\t$7FFF\n 99  99  99\t$318C\n");
    EXPECT_EQ(paletteFileBytes(PaletteFileKind::Jasc, row, ""), "JASC-PAL\r\n0100\r\n2\r\n255 255 255\r\n99 99 99\r\n");
    EXPECT_EQ(paletteFileBytes(PaletteFileKind::SnesWords, row, ""), bytesOf({ 0xFF, 0x7F, 0x8C, 0x31 }));
    const std::string act = paletteFileBytes(PaletteFileKind::AdobeColorTable, row, "").value();
    ASSERT_EQ(act.size(), 772u);
    EXPECT_EQ(act.substr(0, 7), bytesOf({ 255, 255, 255, 99, 99, 99, 0 }));
    EXPECT_EQ(act.substr(768), bytesOf({ 0, 2, 0xFF, 0xFF }));
    const std::string raw = paletteFileBytes(PaletteFileKind::RawRgb, row, "").value();
    EXPECT_EQ(raw, act.substr(0, 768));
}

TEST(PaletteFileBytes, KeepAGimpNameOnItsOwnLine)
{
    const std::string file
        = paletteFileBytes(PaletteFileKind::Gimp, std::vector<ColorValue> { Red }, "a\n0 0 0\r").value();
    EXPECT_EQ(file, "GIMP Palette\nName: a 0 0 0 \nColumns: 16\n#\n255   0   0\t$001F\n");
    EXPECT_EQ(parsePalette(file, "x.gpl").colors, std::vector<ColorValue> { Red });
    EXPECT_EQ(parsePalette(file, "x.gpl").name, "a 0 0 0");
    // A long name is cut before the two bytes of an "\u00E9" that would straddle 200 bytes.
    const std::string longName = std::string(199, 'a') + "\xC3\xA9";
    EXPECT_EQ(parsePalette(
                  paletteFileBytes(PaletteFileKind::Gimp, std::vector<ColorValue> { Red }, longName).value(), "x.gpl")
                  .name,
        std::string(199, 'a'));
}

TEST(PaletteFileBytes, RefuseMoreColorsThanTheKindHolds)
{
    for (PaletteFileKind kind :
        { PaletteFileKind::AdobeColorTable, PaletteFileKind::RawRgb, PaletteFileKind::SnesWords })
        EXPECT_FALSE(paletteFileBytes(kind, std::vector<ColorValue>(257, 0), "")) << paletteKindName(kind);
    for (PaletteFileKind kind : { PaletteFileKind::Gimp, PaletteFileKind::Jasc }) {
        EXPECT_TRUE(paletteFileBytes(kind, std::vector<ColorValue>(MaxPaletteColors, 0), ""));
        EXPECT_FALSE(paletteFileBytes(kind, std::vector<ColorValue>(MaxPaletteColors + 1, 0), ""));
    }
}

TEST(PaletteFileKinds, FollowTheNamesSuffix)
{
    using K = PaletteFileKind;
    const std::vector<std::pair<std::string, std::vector<K>>> cases = {
        { "row.gpl", { K::Gimp } },
        { "/a.b/row.PAL", { K::Jasc, K::RawRgb } },
        { "row.act", { K::AdobeColorTable } },
        { "cgram.Bin", { K::SnesWords } },
        { "row", {} },
        { "row.gpl.txt", {} },
        { "/home/a.gpl/row", {} },
    };
    for (const auto &[name, kinds] : cases)
        EXPECT_EQ(kindsForFileName(name), kinds) << name;
}

TEST(PaletteRows, CutThePaletteIntoRowsOf16)
{
    const std::vector<ColorValue> colors = rgbTableColors(33);
    EXPECT_EQ(paletteRowCount(0), 0u);
    EXPECT_EQ(paletteRowCount(16), 1u);
    EXPECT_EQ(paletteRowCount(33), 3u);
    EXPECT_EQ(paletteRow(colors, 1), std::vector<ColorValue>(colors.begin() + 16, colors.begin() + 32));
    EXPECT_EQ(paletteRow(colors, 2), std::vector<ColorValue> { colors[32] });
    EXPECT_TRUE(paletteRow(colors, 3).empty());
}

// The files of tests/data/palettes, written by hand from the formats' descriptions.
TEST(ReadPaletteFile, ReadsTheHandWrittenFilesOfEachKind)
{
    const std::vector<ColorValue> row = { White, Grey318C, 0x123456, 0, 0x0000F8, 0x00F800, 0xF80000, 0x808080 };
    struct Case {
        const char *file;
        PaletteFileKind kind;
        std::vector<ColorValue> colors;
    };
    std::vector<ColorValue> cgram;
    for (unsigned i = 0; i < 256; ++i) {
        const auto widen = [](unsigned c) { return (c << 3) | (c >> 2); };
        cgram.push_back(rgb(widen(i % 32), widen(31 - i % 32), widen((i / 8) % 32)));
    }
    const std::vector<Case> cases = {
        { "row.gpl", PaletteFileKind::Gimp, row },
        { "row.pal", PaletteFileKind::Jasc, row },
        { "row.act", PaletteFileKind::AdobeColorTable, row },
        { "gradient.pal", PaletteFileKind::RawRgb, rgbTableColors(256) },
        { "cgram.bin", PaletteFileKind::SnesWords, cgram },
    };
    for (const Case &c : cases) {
        const PaletteReadResult read = readPaletteFile(fs::path(QUILLO_TEST_DATA "/palettes") / c.file);
        ASSERT_TRUE(read) << c.file << ": " << read.message;
        EXPECT_EQ(read.kind, c.kind) << c.file;
        EXPECT_EQ(read.colors, c.colors) << c.file;
        EXPECT_EQ(read.wordsWithBit15, c.kind == PaletteFileKind::SnesWords ? 16u : 0u) << c.file;
    }
    EXPECT_EQ(readPaletteFile(fs::path(QUILLO_TEST_DATA "/palettes/row.gpl")).name, "Hand-written row");
}

TEST(ReadPaletteFile, ReadsAFileAndRefusesWhatIsNoPaletteFileWithoutReadingIt)
{
    TempFolder dir;
    writeBytes(dir / "row.bin", bytesOf({ 0xFF, 0x7F }));
    EXPECT_EQ(readPaletteFile(dir / "row.bin").colors, std::vector<ColorValue> { White });

    EXPECT_NE(readPaletteFile(dir / "missing.gpl").message.find("does not exist"), std::string::npos);
    EXPECT_NE(readPaletteFile(dir.path()).message.find("not a regular file"), std::string::npos);
#ifdef _WIN32
    // A device is refused before a byte is read.
    EXPECT_NE(readPaletteFile("NUL").message.find("not a regular file"), std::string::npos);
#else
    // A named pipe would block a reader that opened it.
    ASSERT_EQ(::mkfifo((dir / "pipe.pal").c_str(), 0600), 0);
    EXPECT_NE(readPaletteFile(dir / "pipe.pal").message.find("not a regular file"), std::string::npos);
#endif
    // A sparse file far beyond the limit is refused by its size.
    writeBytes(dir / "huge.gpl", "GIMP Palette\n");
    fs::resize_file(dir / "huge.gpl", 4ull << 30);
    EXPECT_NE(
        readPaletteFile(dir / "huge.gpl").message.find("It holds 4294967296 bytes, more than"), std::string::npos);
}

// Reads files with Pillow through the system's Python and gives each file's colours.
std::vector<std::vector<ColorValue>> readWithPillow(const std::vector<std::array<std::string, 3>> &files)
{
    std::string command = "/usr/bin/python3 '" QUILLO_PILLOW_READ "'";
    for (const auto &[kind, count, path] : files)
        command += " " + kind + " " + count + " '" + path + "'";
    command += " 2>&1";
    std::string output;
#ifndef _WIN32
    if (FILE *pipe = ::popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer {};
        while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
            output.append(buffer.data(), n);
        EXPECT_EQ(::pclose(pipe), 0) << "Pillow (Debian package python3-pil) could not read the files:\n" << output;
    }
#endif
    std::vector<std::vector<ColorValue>> result;
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);) {
        std::vector<ColorValue> colors;
        std::istringstream triplets(line);
        unsigned r = 0, g = 0, b = 0;
        char comma = 0;
        while (triplets >> r >> comma >> g >> comma >> b)
            colors.push_back(rgb(r, g, b));
        result.push_back(colors);
    }
    return result;
}

// The 5-bit channels, which are all a SNES word keeps and all that two expansions agree on.
std::vector<ColorValue> fiveBitChannels(std::vector<ColorValue> colors)
{
    for (ColorValue &c : colors)
        c &= 0xF8F8F8;
    return colors;
}

TEST(PaletteFilesForOtherPrograms, PillowReadsTheColorsQuilloWrote)
{
#ifdef _WIN32
    GTEST_SKIP() << "Pillow runs on the Linux build, through the system's Python; the files' bytes are the same on "
                    "every platform";
#endif
    const std::vector<ColorValue> row = { White, Grey318C, 0x123456, 0, Red, 0xFF0000, 0x00FF00, 0x808080 };
    TempFolder dir;
    struct Written {
        PaletteFileKind kind;
        const char *pillowKind;
        const char *name;
    };
    const std::vector<Written> kinds
        = { { PaletteFileKind::Gimp, "gpl", "row.gpl" }, { PaletteFileKind::AdobeColorTable, "rgb", "row.act" },
              { PaletteFileKind::RawRgb, "rgb", "row.pal" }, { PaletteFileKind::SnesWords, "snes", "row.bin" } };
    std::vector<std::array<std::string, 3>> files;
    for (const Written &w : kinds) {
        writeBytes(dir / w.name, paletteFileBytes(w.kind, row, "Quillo row").value());
        files.push_back({ w.pillowKind, std::to_string(FixedPaletteColors), (dir / w.name).string() });
    }
    std::vector<std::vector<ColorValue>> read = readWithPillow(files);
    ASSERT_EQ(read.size(), kinds.size());
    // Pillow up to 9 gives a GIMP colour the index of its line, counting the "Name:", "Columns:"
    // and "#" lines before the colours; later versions count colours only.
    ASSERT_EQ(read[0].size(), FixedPaletteColors);
    const std::vector<ColorValue> fromLine1(read[0].begin(), read[0].begin() + 8);
    const std::vector<ColorValue> fromLine4(read[0].begin() + 3, read[0].begin() + 11);
    EXPECT_TRUE(fromLine1 == row || fromLine4 == row) << "GIMP palette";
    for (std::vector<ColorValue> &colors : read)
        colors.resize(row.size());
    EXPECT_EQ(read[1], row) << "Adobe color table";
    EXPECT_EQ(read[2], row) << "raw RGB";
    EXPECT_EQ(fiveBitChannels(read[3]), fiveBitChannels(row)) << "SNES words";
}

} // namespace
