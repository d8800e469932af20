// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Opening ROM images: the copier header, the scored header places, the fields, the checksum
// with the mirroring of sizes that are not powers of two, and SNES addresses.
#include "../customcolors/TempFolder.h"
#include "RomMaker.h"
#include "rom/RomFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace romtest;
using rom::Mapping;

namespace {

struct OpenCase {
    const char *name;
    Map map;
    std::size_t size;
    bool copierHeader;
    bool fast;
    Mapping expected;
};

void PrintTo(const OpenCase &c, std::ostream *os)
{
    *os << c.name;
}

class RomOpening : public testing::TestWithParam<OpenCase> { };

TEST_P(RomOpening, FindsTheHeaderKeepsTheCopierHeaderOutAndAgreesOnTheChecksum)
{
    const OpenCase &c = GetParam();
    RomShape shape { c.map, c.size, "PALETTE TEST", c.fast, static_cast<std::uint32_t>(c.size / 1024) };
    const Bytes data = makeRom(shape);
    const Bytes file = c.copierHeader ? withCopierHeader(data) : data;

    rom::RomParse parsed = rom::parseRom(file, "test.sfc");
    ASSERT_TRUE(parsed.rom) << parsed.message;
    const rom::RomImage &image = *parsed.rom;
    EXPECT_EQ(image.copierHeader.size(), c.copierHeader ? 512u : 0u);
    EXPECT_EQ(image.data, data);
    EXPECT_EQ(image.header.mapping, c.expected);
    EXPECT_EQ(image.header.place, placeOf(c.map));
    EXPECT_EQ(image.header.title, "PALETTE TEST");
    EXPECT_EQ(image.header.fastRom, c.fast);
    EXPECT_EQ(image.computedChecksum(), getWord(data, placeOf(c.map) + 0x1E));
    EXPECT_TRUE(image.checksumIsRight());
    EXPECT_EQ(image.fileBytes(), file);
}

INSTANTIATE_TEST_SUITE_P(Sizes, RomOpening,
    testing::Values(OpenCase { "LoROM 1 MiB", Map::Lo, 0x100000, false, false, Mapping::LoRom },
        OpenCase { "LoROM 1 MiB copier header", Map::Lo, 0x100000, true, false, Mapping::LoRom },
        OpenCase { "LoROM 96 KiB", Map::Lo, 96 * 1024, false, false, Mapping::LoRom },
        OpenCase { "LoROM 32 KiB, the smallest", Map::Lo, 32 * 1024, false, false, Mapping::LoRom },
        OpenCase { "LoROM 1.5 MiB FastROM copier header", Map::Lo, 0x180000, true, true, Mapping::LoRom },
        OpenCase { "LoROM 2.5 MiB", Map::Lo, 0x280000, false, false, Mapping::LoRom },
        OpenCase { "HiROM 3 MiB", Map::Hi, 0x300000, false, true, Mapping::HiRom },
        OpenCase { "HiROM 3.5 MiB copier header", Map::Hi, 0x380000, true, false, Mapping::HiRom },
        OpenCase { "HiROM 4 MiB", Map::Hi, 0x400000, false, true, Mapping::HiRom },
        OpenCase { "ExHiROM 5 MiB", Map::ExHi, 0x500000, false, true, Mapping::ExHiRom },
        OpenCase { "ExHiROM 6 MiB copier header", Map::ExHi, 0x600000, true, true, Mapping::ExHiRom },
        OpenCase { "ExHiROM 8 MiB", Map::ExHi, 0x800000, false, true, Mapping::ExHiRom }),
    [](const testing::TestParamInfo<OpenCase> &param) {
        std::string name;
        for (const char *p = param.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST(RomChecksum, MirrorsTheRemainderOfSizesThatAreNotPowersOfTwo)
{
    // 0x18000 bytes (96 KiB): 64 KiB once and the last 32 KiB twice.
    Bytes data(0x18000, 0);
    data[0] = 1; // in the first 64 KiB: counted once
    data[0x10000] = 1; // in the last 32 KiB: counted twice
    EXPECT_EQ(rom::computeChecksum(data, std::nullopt), 3);
    // 3.5 MiB: 2 MiB + (1 MiB + 512 KiB twice).
    Bytes big(0x380000, 0);
    big[0x1FFFFF] = 1;
    big[0x200000] = 2;
    big[0x37FFFF] = 4;
    EXPECT_EQ(rom::computeChecksum(big, std::nullopt), 1 + 2 + 2 * 4);
    EXPECT_EQ(rom::computeChecksum(big, std::nullopt), byteSum(mirrored(big)));
}

TEST(RomChecksum, AgreesWithTheMirroredImageByteByByteWhateverTheBytesHold)
{
    // All 0xFF, whose sums wrap soonest, and random bytes; sizes that are no multiple of a
    // block of any length, and odd remainders that are mirrored.
    for (const std::size_t size : { std::size_t { 0x8000 }, std::size_t { 0x8000 + 255 }, std::size_t { 0x8000 + 257 },
             std::size_t { 0x180000 + 1 }, std::size_t { 0x380000 + 3 }, std::size_t { 0x800000 } }) {
        for (const bool random : { false, true }) {
            Bytes data(size, 0xFF);
            std::uint32_t x = static_cast<std::uint32_t>(size);
            for (std::uint8_t &b : data) {
                x = x * 1664525u + 1013904223u;
                if (random)
                    b = static_cast<std::uint8_t>(x >> 24);
            }
            EXPECT_EQ(rom::computeChecksum(data, std::nullopt), byteSum(mirrored(data)))
                << size << (random ? " random" : " 0xFF");
        }
    }
}

TEST(RomChecksum, CountsTheStoredPairAsConsistentWhateverItHolds)
{
    Bytes data = makeRom({ Map::Lo, 0x40000 });
    const std::uint16_t right = rom::computeChecksum(data, 0x7FC0);
    putWord(data, 0x7FC0 + 0x1C, 0x1234);
    putWord(data, 0x7FC0 + 0x1E, 0x0000);
    EXPECT_EQ(rom::computeChecksum(data, 0x7FC0), right);
}

TEST(RomChecksum, AWrongStoredChecksumIsToldAndFixedWhereTheHeaderIs)
{
    Bytes data = makeRom({ Map::Hi, 0x300000 });
    const std::uint16_t right = getWord(data, 0xFFC0 + 0x1E);
    putWord(data, 0xFFC0 + 0x1C, static_cast<std::uint16_t>((right + 1) ^ 0xFFFF));
    putWord(data, 0xFFC0 + 0x1E, static_cast<std::uint16_t>(right + 1));
    rom::RomParse parsed = rom::parseRom(data, "bad.sfc");
    ASSERT_TRUE(parsed.rom);
    EXPECT_EQ(parsed.rom->header.mapping, Mapping::HiRom); // the pair still adds up
    EXPECT_FALSE(parsed.rom->checksumIsRight());
    ASSERT_TRUE(rom::fixChecksum(*parsed.rom));
    EXPECT_TRUE(parsed.rom->checksumIsRight());
    EXPECT_EQ(getWord(parsed.rom->data, 0xFFC0 + 0x1E), right);
    EXPECT_EQ(getWord(parsed.rom->data, 0xFFC0 + 0x1C), right ^ 0xFFFF);
}

TEST(RomHeaderScoring, HomebrewWithAZeroChecksumStillScoresOnItsOtherFields)
{
    Bytes data = makeRom({ Map::Lo, 0x20000 });
    putWord(data, 0x7FC0 + 0x1C, 0);
    putWord(data, 0x7FC0 + 0x1E, 0);
    const rom::HeaderInfo info = rom::detectHeader(data);
    EXPECT_EQ(info.mapping, Mapping::LoRom);
}

TEST(RomHeaderScoring, AHiRomHeaderWinsOverStrayBytesAtTheLoRomPlace)
{
    // A LoROM-looking title at 0x7FC0 without the other fields, a full header at 0xFFC0.
    Bytes data = makeRom({ Map::Hi, 0x80000 });
    for (std::size_t i = 0; i < 21; ++i)
        data[0x7FC0 + i] = 'A';
    EXPECT_EQ(rom::detectHeader(data).mapping, Mapping::HiRom);
}

TEST(RomHeaderScoring, AnExHiRomCopyOfTheHeaderAtTheHiRomPlaceDoesNotWin)
{
    // Some ExHiROM games carry a copy of their header in the first 4 MiB, at 0xFFC0.
    Bytes data = makeRom({ Map::ExHi, 0x600000 });
    std::copy_n(data.begin() + 0x40FFC0, 0x40, data.begin() + 0xFFC0);
    const rom::HeaderInfo info = rom::detectHeader(data);
    EXPECT_EQ(info.mapping, Mapping::ExHiRom);
    EXPECT_EQ(info.place, 0x40FFC0u);
}

TEST(RomHeaderScoring, DataWithoutAHeaderOpensWithFileOffsetsOnly)
{
    for (const std::uint8_t fill : { std::uint8_t { 0x00 }, std::uint8_t { 0xFF } }) {
        rom::RomParse parsed = rom::parseRom(Bytes(0x40000, fill), "blank.bin");
        ASSERT_TRUE(parsed.rom) << parsed.message;
        EXPECT_EQ(parsed.rom->header.mapping, Mapping::None) << int(fill);
        EXPECT_FALSE(parsed.rom->checksumIsRight());
        EXPECT_FALSE(rom::fixChecksum(*parsed.rom));
        EXPECT_EQ(parsed.rom->data, Bytes(0x40000, fill));
    }
    EXPECT_EQ(rom::parseRom(filler(0x100000, 7), "noise.bin").rom->header.mapping, Mapping::None);
}

TEST(RomHeaderScoring, ExHiRomIsOnlyAPlaceAbove4MiB)
{
    for (const rom::HeaderCandidate &c : rom::scoreHeaders(Bytes(0x400000, 0)))
        EXPECT_NE(c.mapping, Mapping::ExHiRom);
    EXPECT_EQ(rom::scoreHeaders(Bytes(0x8000, 0)).size(), 1u); // only LoROM's place fits in 32 KiB
}

TEST(RomFileRefusal, NamesTheFileAndSaysWhy)
{
    TempFolder folder;
    struct Case {
        std::string name;
        std::size_t size;
        const char *why;
    };
    const std::vector<Case> cases {
        { "tiny.sfc", 0x7C00, "under the 32 KiB" },
        { "headered-tiny.smc", 0x7C00 + 512, "after its copier header" },
        { "huge.sfc", 16 * 1024 * 1024 + 1024, "over the 16 MiB" },
        { "empty.sfc", 0, "under the 32 KiB" },
    };
    for (const Case &c : cases) {
        writeBytes(folder / c.name, std::string(c.size, '\x55'));
        const rom::RomParse parsed = rom::readRomFile(folder / c.name);
        EXPECT_FALSE(parsed.rom) << c.name;
        EXPECT_NE(parsed.message.find(c.name), std::string::npos) << parsed.message;
        EXPECT_NE(parsed.message.find(c.why), std::string::npos) << parsed.message;
    }
    const rom::RomParse missing = rom::readRomFile(folder / "missing.sfc");
    EXPECT_FALSE(missing.rom);
    EXPECT_NE(missing.message.find("missing.sfc\" cannot be read: it does not exist"), std::string::npos)
        << missing.message;
    const rom::RomParse dir = rom::readRomFile(folder.path());
    EXPECT_FALSE(dir.rom);
    EXPECT_NE(dir.message.find("not a file"), std::string::npos) << dir.message;
    // 16 MiB exactly, with or without a copier header, is a ROM.
    writeBytes(folder / "max.smc", std::string(16 * 1024 * 1024 + 512, '\0'));
    EXPECT_TRUE(rom::readRomFile(folder / "max.smc").rom);
}

struct AddressCase {
    std::size_t offset;
    Mapping mapping;
    bool fast;
    const char *text; // nullptr: not reached
};

TEST(SnesAddress, FollowsEachMapping)
{
    const std::vector<AddressCase> cases {
        { 0x000000, Mapping::LoRom, false, "$00:8000" },
        { 0x007FFF, Mapping::LoRom, false, "$00:FFFF" },
        { 0x008000, Mapping::LoRom, false, "$01:8000" },
        { 0x123456, Mapping::LoRom, false, "$24:B456" },
        { 0x123456, Mapping::LoRom, true, "$A4:B456" },
        { 0x3EFFFF, Mapping::LoRom, false, "$7D:FFFF" },
        // Banks $7E and $7F are work RAM: the last 64 KiB of a 4 MiB LoROM are seen in $FE and $FF.
        { 0x3F0000, Mapping::LoRom, false, "$FE:8000" },
        { 0x3F7FFF, Mapping::LoRom, false, "$FE:FFFF" },
        { 0x3F8000, Mapping::LoRom, false, "$FF:8000" },
        { 0x3FFFFF, Mapping::LoRom, false, "$FF:FFFF" },
        { 0x3F0000, Mapping::LoRom, true, "$FE:8000" },
        { 0x3FFFFF, Mapping::LoRom, true, "$FF:FFFF" },
        { 0x400000, Mapping::LoRom, false, nullptr },
        { 0x000000, Mapping::HiRom, false, "$C0:0000" },
        { 0x12345E, Mapping::HiRom, true, "$D2:345E" },
        { 0x3F0000, Mapping::HiRom, false, "$FF:0000" },
        { 0x3FFFFF, Mapping::HiRom, false, "$FF:FFFF" },
        { 0x400000, Mapping::HiRom, false, nullptr },
        // ExHiROM: the first 4 MiB as HiROM, in $C0 to $FF.
        { 0x000000, Mapping::ExHiRom, true, "$C0:0000" },
        { 0x3F0000, Mapping::ExHiRom, true, "$FF:0000" },
        { 0x3FFFFF, Mapping::ExHiRom, true, "$FF:FFFF" },
        { 0x400000, Mapping::ExHiRom, true, "$40:0000" },
        { 0x40FFC0, Mapping::ExHiRom, true, "$40:FFC0" },
        { 0x5F0001, Mapping::ExHiRom, true, "$5F:0001" },
        { 0x5FFFFF, Mapping::ExHiRom, true, "$5F:FFFF" }, // the end of a 6 MiB image
        { 0x600000, Mapping::ExHiRom, true, "$60:0000" },
        { 0x7DFFFF, Mapping::ExHiRom, true, "$7D:FFFF" },
        // Banks $7E and $7F are work RAM: of the last 128 KiB only the upper halves of the two
        // banks are seen, in $3E and $3F (8000 to FFFF); the lower halves nowhere.
        { 0x7E0000, Mapping::ExHiRom, true, nullptr },
        { 0x7E7FFF, Mapping::ExHiRom, true, nullptr },
        { 0x7E8000, Mapping::ExHiRom, true, "$3E:8000" },
        { 0x7EFFFF, Mapping::ExHiRom, true, "$3E:FFFF" },
        { 0x7F0000, Mapping::ExHiRom, true, nullptr },
        { 0x7F8000, Mapping::ExHiRom, false, "$3F:8000" },
        { 0x7FFFFF, Mapping::ExHiRom, true, "$3F:FFFF" },
        { 0x800000, Mapping::ExHiRom, true, nullptr },
        { 0x000000, Mapping::None, false, nullptr },
    };
    for (const AddressCase &c : cases) {
        const std::optional<std::uint32_t> address = rom::snesAddress(c.offset, c.mapping, c.fast);
        if (!c.text) {
            EXPECT_FALSE(address) << std::hex << c.offset << " " << rom::mappingName(c.mapping);
            continue;
        }
        ASSERT_TRUE(address) << std::hex << c.offset << " " << rom::mappingName(c.mapping);
        EXPECT_EQ(rom::snesAddressText(*address), c.text) << std::hex << c.offset;
    }
}

// An address read back to the offset it reaches, through the mapping's mirrors; what is not ROM
// reaches nothing.
TEST(SnesAddress, ReadsBackToItsRomOffset)
{
    struct Case {
        std::uint32_t address;
        Mapping mapping;
        std::optional<std::size_t> offset;
    };
    const std::vector<Case> cases {
        { 0x008000, Mapping::LoRom, 0x000000 },
        { 0x808000, Mapping::LoRom, 0x000000 }, // the FastROM mirror
        { 0xA4B456, Mapping::LoRom, 0x123456 },
        { 0x24B456, Mapping::LoRom, 0x123456 },
        { 0x7DFFFF, Mapping::LoRom, 0x3EFFFF },
        { 0xFE8000, Mapping::LoRom, 0x3F0000 },
        { 0xFFFFFF, Mapping::LoRom, 0x3FFFFF },
        { 0x7E8000, Mapping::LoRom, std::nullopt }, // work RAM
        { 0x7F8000, Mapping::LoRom, std::nullopt },
        { 0x007FFF, Mapping::LoRom, std::nullopt }, // RAM and registers
        { 0xC01234, Mapping::LoRom, std::nullopt },
        { 0xC00000, Mapping::HiRom, 0x000000 },
        { 0xD2345E, Mapping::HiRom, 0x12345E },
        { 0x52345E, Mapping::HiRom, 0x12345E },
        { 0x12B45E, Mapping::HiRom, 0x12B45E },
        { 0x92B45E, Mapping::HiRom, 0x12B45E },
        { 0x12345E, Mapping::HiRom, std::nullopt },
        { 0xFFFFFF, Mapping::HiRom, 0x3FFFFF },
        { 0x3FFFFF, Mapping::HiRom, 0x3FFFFF },
        { 0xBF8000, Mapping::HiRom, 0x3F8000 },
        { 0x7DFFFF, Mapping::HiRom, 0x3DFFFF },
        { 0x7E0000, Mapping::HiRom, std::nullopt },
        { 0x7FFFFF, Mapping::HiRom, std::nullopt },
        // ExHiROM: banks with bit 7 set reach the first 4 MiB, the others the second.
        { 0xC00000, Mapping::ExHiRom, 0x000000 },
        { 0xFE0000, Mapping::ExHiRom, 0x3E0000 }, // $FE and $FF are ROM; only $7E and $7F are not
        { 0xFFFFFF, Mapping::ExHiRom, 0x3FFFFF },
        { 0x808000, Mapping::ExHiRom, 0x008000 },
        { 0xBFFFFF, Mapping::ExHiRom, 0x3FFFFF },
        { 0x807FFF, Mapping::ExHiRom, std::nullopt },
        { 0x008000, Mapping::ExHiRom, 0x408000 },
        { 0x5FFFFF, Mapping::ExHiRom, 0x5FFFFF }, // the end of a 6 MiB image
        { 0x3E8000, Mapping::ExHiRom, 0x7E8000 },
        { 0x3F8000, Mapping::ExHiRom, 0x7F8000 },
        { 0x3FFFFF, Mapping::ExHiRom, 0x7FFFFF },
        { 0x3F7FFF, Mapping::ExHiRom, std::nullopt },
        { 0x7FFFFF, Mapping::ExHiRom, std::nullopt },
        { 0x400000, Mapping::ExHiRom, 0x400000 },
        { 0x40FFC0, Mapping::ExHiRom, 0x40FFC0 },
        { 0x7DFFFF, Mapping::ExHiRom, 0x7DFFFF },
        { 0x00FFC0, Mapping::ExHiRom, 0x40FFC0 }, // where the console reads the header
        { 0x80FFC0, Mapping::ExHiRom, 0x00FFC0 },
        { 0x3EFFFF, Mapping::ExHiRom, 0x7EFFFF },
        { 0x7E0000, Mapping::ExHiRom, std::nullopt },
        { 0x001234, Mapping::ExHiRom, std::nullopt },
        { 0x008000, Mapping::None, std::nullopt },
        { 0x1000000, Mapping::HiRom, std::nullopt },
    };
    for (const Case &c : cases)
        EXPECT_EQ(rom::romOffset(c.address, c.mapping), c.offset)
            << rom::snesAddressText(c.address) << " " << rom::mappingName(c.mapping);

    // Every address the mappings give reads back to its offset; only the lower halves of an
    // ExHiROM's last two banks have none.
    for (const auto &[mapping, size, fast] : std::vector<std::tuple<Mapping, std::size_t, bool>> {
             { Mapping::LoRom, 0x400000, false }, { Mapping::LoRom, 0x400000, true },
             { Mapping::HiRom, 0x400000, false }, { Mapping::ExHiRom, 0x800000, true } })
        for (std::size_t offset = 0; offset < size; offset += 0xFF) {
            const std::optional<std::uint32_t> address = rom::snesAddress(offset, mapping, fast);
            if (mapping == Mapping::ExHiRom && offset >= 0x7E0000 && offset % 0x10000 < 0x8000) {
                ASSERT_FALSE(address) << std::hex << offset;
                continue;
            }
            ASSERT_TRUE(address) << std::hex << offset;
            ASSERT_EQ(rom::romOffset(*address, mapping), offset) << rom::snesAddressText(*address);
        }
}

TEST(SnesAddress, ParsesTheWrittenForm)
{
    const std::vector<std::pair<const char *, std::optional<std::uint32_t>>> cases {
        { "$82:A342", 0x82A342 },
        { "82:a342", 0x82A342 },
        { "$0:8000", 0x008000 },
        { "$C0:0", 0xC00000 },
        { "$82A342", std::nullopt },
        { "$182:A342", std::nullopt },
        { "$82:1A342", std::nullopt },
        { "$82:", std::nullopt },
        { ":8000", std::nullopt },
        { "$82:-1", std::nullopt },
        { "$G2:8000", std::nullopt },
        { "0x82:8000", std::nullopt },
    };
    for (const auto &[text, address] : cases)
        EXPECT_EQ(rom::parseSnesAddress(text), address) << text;
}

} // namespace
