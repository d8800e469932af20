// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// The test ROM of tests/data/savestates (scripts/make-state-rom.py) and the colour memory it
// leaves, worked out from the ROM's bytes by the table the generator documents.

#include "savestate/ColorMemory.h"

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace statetest {

inline std::string statePath(const std::string &name)
{
    return std::string(QUILLO_TEST_DATA) + "/savestates/" + name;
}

inline std::vector<std::uint8_t> readData(const std::string &name)
{
    std::ifstream in(statePath(name), std::ios::binary);
    return { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
}

// A block the ROM copies: its first colour-memory word, its ROM offset, its words, the XOR the
// code undoes on each byte.
struct Copy {
    std::size_t cgram;
    std::size_t offset;
    std::size_t words;
    std::uint8_t xorByte;
};
inline constexpr Copy TestRomCopies[] = { { 0, 0x1000, 16, 0 }, { 16, 0x1100, 32, 0 }, { 48, 0x1201, 16, 0 },
    { 64, 0x1300, 16, 0x5A }, { 80, 0x1400, 4, 0 }, { 84, 0x1441, 4, 0 }, { 88, 0x1480, 4, 0 }, { 92, 0x14C0, 4, 0 },
    { 96, 0x1500, 16, 0 } };
inline constexpr std::size_t ChangedWord = 53;
inline constexpr std::uint16_t ChangedValue = 0x1234;

inline savestate::ColorMemory expectedColorMemory(const std::vector<std::uint8_t> &rom)
{
    savestate::ColorMemory words {};
    for (const Copy &c : TestRomCopies) {
        for (std::size_t i = 0; i < c.words; ++i)
            words[c.cgram + i] = static_cast<std::uint16_t>(
                (rom[c.offset + 2 * i] ^ c.xorByte) | (rom[c.offset + 2 * i + 1] ^ c.xorByte) << 8);
    }
    words[ChangedWord] = ChangedValue;
    return words;
}

} // namespace statetest
