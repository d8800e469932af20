// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Each palette of a colour memory found at its ROM offset: the test ROM's own state, and small
// ROMs that show one case each.
#include "savestate/StatePalettes.h"
#include "StateTestRom.h"
#include "savestate/StateFile.h"

#include <gtest/gtest.h>

#include <random>
#include <tuple>

using namespace savestate;
using namespace statetest;

namespace {

using Hit
    = std::tuple<std::size_t, std::size_t, std::size_t, std::size_t, bool>; // cgram, words, offset, matched, partial

// Flattens each hit into a tuple so that a whole result compares in one EXPECT_EQ, order included,
// and prints its values when it differs. The hit's distinct count is not among the fields, so a
// test that cares for it checks it separately.
std::vector<Hit> tuples(const StatePaletteResult &result)
{
    std::vector<Hit> out;
    for (const StatePaletteHit &h : result.hits)
        out.emplace_back(h.cgram, h.words, h.offset, h.matched, h.partial);
    return out;
}

TEST(StatePalettes, EveryPaletteOfTheTestRomsStateStandsAtItsOffsetAndPlace)
{
    const std::vector<std::uint8_t> rom = readData("state-test.sfc");
    const ColorMemoryRead read = readColorMemoryFile(statePath("mednafen-faust.mc0"), {});
    ASSERT_TRUE(read) << read.message;
    const StatePaletteResult result = findStatePalettes(rom, *read.words, {});
    // Places and lengths count words, offsets count bytes: B and C take words 16 to 47 and the 64
    // bytes from 0x1100. D stands at an odd offset, and its changed word 53 is its word 5, which
    // leaves 15 of 16 matched.
    const std::vector<Hit> expected = {
        { 0, 16, 0x1000, 16, false }, // palette A
        { 16, 32, 0x1100, 32, false }, // B and C, one group
        { 48, 16, 0x1201, 15, true }, // D, word 53 changed by the code
        { 80, 4, 0x1400, 4, false }, // the 4-colour ones
        { 84, 4, 0x1441, 4, false },
        { 88, 4, 0x1480, 4, false },
        { 92, 4, 0x14C0, 4, false },
    };
    EXPECT_EQ(tuples(result), expected);
    EXPECT_EQ(result.hits[2].distinct, 16u);
    EXPECT_EQ(result.notFound, std::vector<std::size_t> { 64 }); // E: only encoded in the ROM
    std::vector<std::size_t> leftOut = { 96 }; // one colour, then zeros
    // Nine more blocks, from 112 to 240. With them every word of the memory is accounted for once,
    // as a hit, as not found or as left out.
    for (std::size_t at = 112; at < 256; at += 16)
        leftOut.push_back(at);
    EXPECT_EQ(result.leftOut, leftOut);
}

// A ROM of random bytes with palettes laid in, and a colour memory of zeros with blocks set.
struct Case {
    const char *name;
    std::vector<std::pair<std::size_t, std::vector<std::uint16_t>>> rom; // offset, words
    std::vector<std::pair<std::size_t, std::vector<std::uint16_t>>> memory; // cgram, words
    std::vector<Hit> hits;
    std::vector<std::size_t> notFound;
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

// The same seed gives the same words, which is how a case lays one palette both in the ROM and in
// the memory. Colour 0 is $0000 and the others lie in 1 to 0x7FFE, so none of them is zero or has
// bit 15 set.
std::vector<std::uint16_t> palette(std::uint32_t seed, std::size_t n)
{
    std::mt19937 random(seed);
    std::vector<std::uint16_t> out { 0 };
    while (out.size() < n)
        out.push_back(static_cast<std::uint16_t>(1 + random() % 0x7FFE));
    return out;
}

// Flipping the bits of 0x5555 changes every word it is applied to and leaves bit 15 as it was; a
// colour 0 of $0000 becomes 0x5555.
std::vector<std::uint16_t> changed(std::vector<std::uint16_t> words, std::initializer_list<std::size_t> places)
{
    for (const std::size_t at : places)
        words[at] = static_cast<std::uint16_t>(words[at] ^ 0x5555);
    return words;
}

std::vector<std::uint16_t> withBit15(std::vector<std::uint16_t> words)
{
    for (std::uint16_t &w : words)
        w |= 0x8000;
    return words;
}

class Cases : public testing::TestWithParam<Case> { };

TEST_P(Cases, FindTheirHits)
{
    const Case &c = GetParam();
    std::vector<std::uint8_t> rom(0x8000);
    // A fixed seed keeps the filler bytes the same on each run, so a chance match cannot come and
    // go.
    std::mt19937 random(5);
    for (std::uint8_t &b : rom)
        b = static_cast<std::uint8_t>(random());
    for (const auto &[offset, words] : c.rom) {
        for (std::size_t i = 0; i < words.size(); ++i) {
            // Low byte first, written byte by byte because a palette may stand at an odd offset
            // such as 0x2001.
            rom[offset + 2 * i] = static_cast<std::uint8_t>(words[i]);
            rom[offset + 2 * i + 1] = static_cast<std::uint8_t>(words[i] >> 8);
        }
    }
    // Blocks that a case does not set stay zero and must show up neither as hits nor as not found;
    // leftOut is not compared here.
    ColorMemory memory {};
    for (const auto &[cgram, words] : c.memory)
        std::copy(words.begin(), words.end(), memory.begin() + static_cast<std::ptrdiff_t>(cgram));
    const StatePaletteResult result = findStatePalettes(rom, memory, {});
    EXPECT_EQ(tuples(result), c.hits);
    EXPECT_EQ(result.notFound, c.notFound);
}

// Four changed words of 16 leave 12 matched, a partial hit; six leave 10, and the block is not
// found. Blocks join only when they follow each other in both places: 0x2000 plus four words is
// 0x2008, so words 16 to 23 are one hit. In the last case the words stand in the ROM, yet no hit
// is expected and block 0 is listed as not found.
INSTANTIATE_TEST_SUITE_P(Roms, Cases,
    testing::Values(Case { "first word changed, the hit still at the palette's start", { { 0x2001, palette(1, 16) } },
                        { { 32, changed(palette(1, 16), { 0 }) } }, { { 32, 16, 0x2001, 15, true } }, {} },
        Case { "a quarter changed is partial, more is not found",
            { { 0x2000, palette(2, 16) }, { 0x3000, palette(3, 16) } },
            { { 0, changed(palette(2, 16), { 1, 5, 9, 13 }) }, { 16, changed(palette(3, 16), { 1, 3, 5, 7, 9, 13 }) } },
            { { 0, 16, 0x2000, 12, true } }, { 16 } },
        Case { "bit 15 set in the ROM", { { 0x2000, withBit15(palette(4, 16)) } }, { { 0, palette(4, 16) } },
            { { 0, 16, 0x2000, 16, false } }, {} },
        Case { "a palette at two places", { { 0x2000, palette(5, 16) }, { 0x5001, palette(5, 16) } },
            { { 0, palette(5, 16) } }, { { 0, 16, 0x2000, 16, false }, { 0, 16, 0x5001, 16, false } }, {} },
        Case { "4-word blocks that stand together are one group",
            { { 0x2000, palette(6, 4) }, { 0x2008, palette(7, 4) }, { 0x4000, palette(8, 4) } },
            { { 16, palette(6, 4) }, { 20, palette(7, 4) }, { 24, palette(8, 4) } },
            { { 16, 8, 0x2000, 8, false }, { 24, 4, 0x4000, 4, false } }, {} },
        Case { "16-word blocks in another order are two hits",
            { { 0x2000, palette(9, 16) }, { 0x2020, palette(10, 16) } },
            { { 0, palette(10, 16) }, { 16, palette(9, 16) } },
            { { 0, 16, 0x2020, 16, false }, { 16, 16, 0x2000, 16, false } }, {} },
        Case { "a 4-word block of two words is left out", { { 0x2000, { 0, 0x1234, 0x1234, 0 } } },
            { { 0, { 0, 0x1234, 0x1234, 0 } } }, {}, { 0 } }));

} // namespace
