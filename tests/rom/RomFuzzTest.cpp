// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Bounded runs of the ROM fuzz targets' checks on random and damaged inputs; the libFuzzer
// targets in tests/fuzz go further without a bound.
#include "../fuzz/RomChecks.h"
#include "../fuzz/ToolTextChecks.h"
#include "RomMaker.h"

#include <gtest/gtest.h>
#include <random>

using namespace romtest;

namespace {

// A real header's 64 bytes with a few bytes damaged, or plain random bytes.
Bytes damagedHeader(std::mt19937 &random)
{
    const Map map = random() % 2 ? Map::Lo : Map::Hi;
    const Bytes rom = makeRom({ map, 0x10000, "FUZZ", (random() % 2) != 0, static_cast<std::uint32_t>(random()) });
    const std::size_t place = placeOf(map);
    Bytes bytes(rom.begin() + static_cast<std::ptrdiff_t>(place),
        rom.begin() + static_cast<std::ptrdiff_t>(place + rom::HeaderSpan));
    const int damage = static_cast<int>(random() % 6);
    for (int i = 0; i < damage; ++i)
        bytes[random() % bytes.size()] = static_cast<std::uint8_t>(random());
    if (random() % 4 == 0)
        bytes.resize(random() % 200, static_cast<std::uint8_t>(random()));
    return bytes;
}

TEST(RomFuzz, HeaderScoringHoldsForDamagedAndRandomHeaders)
{
    std::mt19937 random(20261222);
    for (int i = 0; i < 400; ++i) {
        const Bytes input = damagedHeader(random);
        ASSERT_TRUE(headerScoringHolds(input)) << "input " << i;
    }
}

TEST(RomFuzz, PatchesRoundTripForRandomSourcesAndTargets)
{
    std::mt19937 random(7);
    for (int i = 0; i < 2000; ++i) {
        Bytes input(random() % 3000);
        for (std::uint8_t &b : input)
            b = static_cast<std::uint8_t>(random() % 8 ? random() & 0xFE : random()); // mostly unchanged bytes
        ASSERT_TRUE(patchesRoundTrip(input)) << "input " << i;
    }
}

// Texts from the characters that matter to the word list: digits, hex letters and the one past
// them, the prefixes, separators, line ends and bytes outside ASCII.
TEST(RomFuzz, WordListsAreReadOrRefusedAsPromised)
{
    static constexpr char alphabet[] = "0179AaFfGg$#x, \t\r\n\x80\xFF";
    std::mt19937 random(20261225);
    int read = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text(random() % 40, ' ');
        for (char &c : text)
            c = alphabet[random() % (sizeof alphabet - 1)];
        const std::size_t maxWords = 1 + random() % 8;
        ASSERT_TRUE(wordListKeepsItsPromises(text, maxWords)) << text;
        read += rom::parseWordList(text, maxWords).words.has_value();
    }
    EXPECT_GT(read, 500); // the run reached the words, not only the refusals
}

// Address texts near the written form: "$", one or two bank digits, ":", up to five more.
TEST(RomFuzz, AddressTextsAreReadOrRefusedAsPromised)
{
    static constexpr char alphabet[] = "0137789ABEFfx$:- ";
    std::mt19937 random(25122026);
    int read = 0;
    for (int i = 0; i < 20000; ++i) {
        std::string text = random() % 2 ? "$" : "";
        for (std::size_t n = random() % 3; n > 0; --n)
            text += alphabet[random() % 10];
        text += random() % 8 ? ":" : "";
        for (std::size_t n = random() % 6; n > 0; --n)
            text += alphabet[random() % (sizeof alphabet - 1)];
        ASSERT_TRUE(addressTextKeepsItsPromises(text)) << text;
        read += rom::parseSnesAddress(text).has_value();
    }
    EXPECT_GT(read, 2000);
}

} // namespace
