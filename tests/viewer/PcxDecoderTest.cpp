// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/PcxDecoder.h"

#include "PcxWriter.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

using namespace viewer;

namespace {

constexpr std::size_t Limit = 64 * 1024 * 1024;

struct Decoded {
    pcx::Error error = pcx::Error::None;
    pcx::Header header;
    std::vector<std::uint32_t> pixels;
};

Decoded decode(const std::vector<std::uint8_t> &file, std::size_t limit = Limit)
{
    Decoded d;
    d.error = pcx::readHeader(file, limit, d.header);
    if (d.error != pcx::Error::None)
        return d;
    d.pixels.assign(static_cast<std::size_t>(d.header.width) * static_cast<std::size_t>(d.header.height), 0);
    d.error = pcx::decode(file, d.header, d.pixels.data(), static_cast<std::size_t>(d.header.width));
    return d;
}

struct DepthCase {
    const char *name;
    int width, height, bits, planes;
    int encoding = 1;
    bool vgaPalette = true;
    bool runsCrossLines = false;
    int bytesPerLine = 0;
};

void PrintTo(const DepthCase &c, std::ostream *os)
{
    *os << c.name;
}

class EachDepth : public ::testing::TestWithParam<DepthCase> { };

TEST_P(EachDepth, DecodesEveryPixelToItsPaletteColour)
{
    const DepthCase &c = GetParam();
    PcxPicture picture;
    picture.width = c.width;
    picture.height = c.height;
    picture.bits = c.bits;
    picture.planes = c.planes;
    picture.encoding = c.encoding;
    picture.vgaPalette = c.vgaPalette;
    picture.runsCrossLines = c.runsCrossLines;
    picture.bytesPerLine = c.bytesPerLine;
    picture.fillRandomly(static_cast<std::uint32_t>(c.width * 131 + c.bits * 7 + c.planes));

    const Decoded d = decode(picture.file());
    ASSERT_EQ(d.error, pcx::Error::None);
    EXPECT_EQ(d.header.width, c.width);
    EXPECT_EQ(d.header.height, c.height);
    for (std::size_t i = 0; i < d.pixels.size(); ++i)
        ASSERT_EQ(d.pixels[i], picture.expected(i))
            << "pixel " << i % static_cast<std::size_t>(c.width) << ", " << i / static_cast<std::size_t>(c.width);
}

INSTANTIATE_TEST_SUITE_P(Pcx, EachDepth,
    ::testing::Values(DepthCase { "monochrome", 21, 5, 1, 1 }, DepthCase { "twoPlanesOfOneBit", 13, 4, 1, 2 },
        DepthCase { "threePlanesOfOneBit", 9, 4, 1, 3 }, DepthCase { "sixteenColoursInFourPlanes", 19, 6, 1, 4 },
        DepthCase { "twoBitsPerPixel", 11, 3, 2, 1 }, DepthCase { "fourBitsPerPixel", 7, 5, 4, 1 },
        DepthCase { "eightBitWithPalette", 33, 7, 8, 1 },
        DepthCase { "eightBitGreyWithoutPalette", 10, 4, 8, 1, 1, false },
        DepthCase { "trueColourInThreePlanes", 17, 6, 8, 3 }, DepthCase { "uncompressed", 15, 4, 8, 1, 0 },
        DepthCase { "runsCrossingScanLines", 70, 9, 8, 1, 1, true, true },
        DepthCase { "oddBytesPerLineWithPadding", 5, 3, 8, 3, 1, true, false, 9 },
        DepthCase { "singlePixel", 1, 1, 8, 1 }),
    [](const auto &param) { return std::string(param.param.name); });

TEST(PcxHeader, RefusesHeadersThatDoNotAddUp)
{
    PcxPicture base;
    base.width = 8;
    base.height = 4;
    base.fillRandomly(1);
    const std::vector<std::uint8_t> good = base.file();

    struct Edit {
        std::size_t at;
        std::vector<std::uint8_t> bytes;
    };
    struct Case {
        const char *what;
        std::vector<Edit> edits;
        pcx::Error expected;
    };
    const std::vector<Case> cases {
        { "right edge left of the left edge", { { 8, { 0, 0 } } }, pcx::Error::Damaged },
        { "bottom edge above the top edge", { { 10, { 2, 0 } } }, pcx::Error::Damaged },
        { "no planes", { { 65, { 0 } } }, pcx::Error::Damaged },
        { "lines shorter than the width", { { 66, { 4, 0 } } }, pcx::Error::Damaged },
        { "two planes of 8 bits", { { 65, { 2 } } }, pcx::Error::Unsupported },
        { "two planes of 4 bits", { { 3, { 4 } }, { 65, { 2 } } }, pcx::Error::Unsupported },
        { "four planes of 8 bits", { { 65, { 4 } } }, pcx::Error::Unsupported },
        { "60000 x 60000 pixels", { { 8, { 0x62, 0xEA, 0x64, 0xEA } }, { 66, { 0x60, 0xEA } } }, pcx::Error::TooLarge },
        { "unknown version", { { 1, { 7 } } }, pcx::Error::NotPcx },
        { "unknown encoding", { { 2, { 2 } } }, pcx::Error::NotPcx },
        { "16 bits per plane", { { 3, { 16 } } }, pcx::Error::NotPcx },
    };
    for (const Case &c : cases) {
        std::vector<std::uint8_t> file = good;
        for (const Edit &e : c.edits)
            std::copy(e.bytes.begin(), e.bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(e.at));
        pcx::Header header;
        EXPECT_EQ(pcx::readHeader(file, Limit, header), c.expected) << c.what;
    }
    std::vector<std::uint8_t> shortHeader(good.begin(), good.begin() + 100);
    pcx::Header header;
    EXPECT_EQ(pcx::readHeader(shortHeader, Limit, header), pcx::Error::Truncated);
}

TEST(PcxHeader, ChecksTheSizeAgainstTheLimitBeforeAnythingIsAllocated)
{
    PcxPicture picture;
    picture.width = 64;
    picture.height = 64;
    picture.fillRandomly(2);
    pcx::Header header;
    EXPECT_EQ(pcx::readHeader(picture.file(), 64 * 64 * 4, header), pcx::Error::None);
    EXPECT_EQ(pcx::readHeader(picture.file(), 64 * 64 * 4 - 1, header), pcx::Error::TooLarge);
}

// Every cut of a file is refused; none gives part of a picture. The one exception is the
// cut right after the pixel data of an 8-bit picture, which is a valid grey picture.
TEST(PcxData, EveryCutOfAFileIsRefused)
{
    for (const auto &[bits, planes] :
        { std::pair { 8, 3 }, std::pair { 8, 1 }, std::pair { 1, 4 }, std::pair { 1, 1 } }) {
        PcxPicture picture;
        picture.width = 23;
        picture.height = 9;
        picture.bits = bits;
        picture.planes = planes;
        picture.fillRandomly(3);
        const std::vector<std::uint8_t> file = picture.file();
        const std::size_t pixelDataEnd = bits == 8 && planes == 1 ? file.size() - 769 : file.size();
        for (std::size_t size = 0; size < file.size(); ++size) {
            if (size == pixelDataEnd)
                continue;
            const std::vector<std::uint8_t> cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(size));
            const Decoded d = decode(cut);
            EXPECT_NE(d.error, pcx::Error::None) << bits << " bits x " << planes << " cut to " << size;
        }
    }
}

TEST(PcxData, RecognisesOnlyThePcxSignature)
{
    EXPECT_TRUE(pcx::looksLikePcx(std::vector<std::uint8_t> { 0x0A, 5, 1, 8 }));
    EXPECT_FALSE(pcx::looksLikePcx(std::vector<std::uint8_t> { 0x0A, 5, 1 }));
    EXPECT_FALSE(pcx::looksLikePcx(std::vector<std::uint8_t> { 0x89, 'P', 'N', 'G' }));
    EXPECT_FALSE(pcx::looksLikePcx(std::vector<std::uint8_t> { 'B', 'M', 0, 0 }));
}

} // namespace
