// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The internal header of a SNES ROM: where it stands (chosen by scoring the candidate places),
// its fields, the checksum with the mirroring of sizes that are not powers of two, and the
// SNES address of a ROM offset. All offsets here are ROM data offsets, without a copier header.
namespace rom {

using ByteView = std::span<const std::uint8_t>;

enum class Mapping { None, LoRom, HiRom, ExHiRom };

// "LoROM", "HiROM", "ExHiROM" or "none".
const char *mappingName(Mapping mapping);

// The header's start for a mapping: 0x7FC0, 0xFFC0 or 0x40FFC0 (None: nothing).
std::optional<std::size_t> headerPlace(Mapping mapping);

// Field offsets within the 32-byte header and the vectors after it.
inline constexpr std::size_t TitleField = 0x00;
inline constexpr std::size_t TitleLength = 21;
inline constexpr std::size_t MapModeField = 0x15;
inline constexpr std::size_t CartTypeField = 0x16;
inline constexpr std::size_t RomSizeField = 0x17;
inline constexpr std::size_t ComplementField = 0x1C;
inline constexpr std::size_t ChecksumField = 0x1E;
inline constexpr std::size_t ResetVectorField = 0x3C;
// The header and its vectors: what a candidate place must have room for.
inline constexpr std::size_t HeaderSpan = 0x40;

// One candidate place and how well its bytes look like a header there.
struct HeaderCandidate {
    Mapping mapping = Mapping::None;
    std::size_t place = 0;
    int score = 0;
};

// Every place that fits in the data (ExHiROM only above 4 MiB), each scored: checksum and
// complement adding up to 0xFFFF, the map mode agreeing with the place, a reset vector into ROM
// (0x8000 or above), a printable title, a ROM size byte that fits the data.
std::vector<HeaderCandidate> scoreHeaders(ByteView data);

// The lowest score a place needs to be taken for the header.
inline constexpr int AcceptedScore = 4;

struct HeaderInfo {
    Mapping mapping = Mapping::None; // None: no place scored enough; file offsets only
    std::size_t place = 0; // the header's ROM offset (valid unless mapping is None)
    int score = 0;
    std::string title; // the title field, trailing blanks dropped; bytes above 0x7E as '?'
    std::uint8_t mapMode = 0;
    bool fastRom = false; // map mode bit 4: 3.58 MHz
    std::uint8_t romSizeByte = 0; // 1 KiB << n
    std::uint16_t storedComplement = 0;
    std::uint16_t storedChecksum = 0;
};

// The best candidate (ties go to LoROM, then HiROM, then ExHiROM) when it scores at least
// AcceptedScore, with its fields read.
HeaderInfo detectHeader(ByteView data);

// The 16-bit sum of every byte, the largest power of two P not above the size once and the
// remainder mirrored (by the same rule inside it) to fill another P. With `headerAt`, the
// header's complement and checksum count as FF FF 00 00, a consistent pair, whatever is stored.
std::uint16_t computeChecksum(ByteView data, std::optional<std::size_t> headerAt);

// The SNES address (bank << 16 | address) of a ROM offset in a mapping; nothing for None or an
// offset the mapping does not reach. LoROM uses the banks from 0x80 when `fastRom`, and always
// for the banks that work RAM hides ($7E and $7F give $FE and $FF); ExHiROM's last 128 KiB are
// reached only in their upper halves, through $3E and $3F.
std::optional<std::uint32_t> snesAddress(std::size_t offset, Mapping mapping, bool fastRom);

// "$BB:AAAA".
std::string snesAddressText(std::uint32_t address);
// The ROM offset that a read of SNES address `address` reaches in a mapping, through any of the
// mapping's mirrors (LoROM: $8000-$FFFF of banks $00-$7D and $80-$FF; HiROM: banks $C0-$FF and
// $40-$7D, and $8000-$FFFF of banks $00-$3F and $80-$BF; ExHiROM: the same places, the upper
// 4 MiB in banks $40-$7D and $00-$3F); nothing where the address is not ROM (work RAM in banks
// $7E and $7F, registers and RAM below $8000, None). The offset may lie past a small ROM's end.
std::optional<std::size_t> romOffset(std::uint32_t address, Mapping mapping);
// A SNES address written "$BB:AAAA" or "BB:AAAA" (hex digits in either case, one or two for the
// bank, one to four for the address); nothing for any other text.
std::optional<std::uint32_t> parseSnesAddress(std::string_view text);

} // namespace rom
