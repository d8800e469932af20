// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "rom/RomHeader.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace rom {

namespace {

constexpr std::size_t FourMiB = 0x400000;

std::uint16_t wordAt(ByteView data, std::size_t offset)
{
    return static_cast<std::uint16_t>(data[offset] | (data[offset + 1] << 8));
}

bool mapModeFits(std::uint8_t mode, Mapping mapping)
{
    // Bit 4 is the speed; the rest names the memory map.
    const int map = mode & ~0x10;
    switch (mapping) {
    case Mapping::LoRom:
        return map == 0x20 || map == 0x22 || map == 0x23;
    case Mapping::HiRom:
        return map == 0x21;
    case Mapping::ExHiRom:
        return map == 0x25;
    case Mapping::None:
        break;
    }
    return false;
}

bool titleIsPrintable(ByteView title)
{
    // ASCII or JIS X 0201 half-width katakana; some titles are padded with zeros.
    bool seenText = false;
    bool seenZero = false;
    for (const std::uint8_t ch : title) {
        if (ch == 0) {
            seenZero = true;
            continue;
        }
        const bool printable = (ch >= 0x20 && ch <= 0x7E) || (ch >= 0xA1 && ch <= 0xDF);
        if (!printable || seenZero)
            return false;
        if (ch != ' ')
            seenText = true;
    }
    return seenText;
}

bool sizeByteFits(std::uint8_t n, std::size_t size)
{
    if (n == 0 || n > 14) // 1 KiB << 14 is 16 MiB, the largest ROM there is
        return false;
    const std::size_t stated = std::size_t { 1024 } << n;
    return stated >= size && stated / 2 < size;
}

int scorePlace(ByteView data, std::size_t place, Mapping mapping)
{
    const ByteView h = data.subspan(place, HeaderSpan);
    int score = 0;
    if ((wordAt(h, ComplementField) ^ wordAt(h, ChecksumField)) == 0xFFFF)
        score += 4;
    if (mapModeFits(h[MapModeField], mapping))
        score += 3;
    if (wordAt(h, ResetVectorField) >= 0x8000)
        score += 2;
    if (titleIsPrintable(h.subspan(TitleField, TitleLength)))
        score += 1;
    if (sizeByteFits(h[RomSizeField], data.size()))
        score += 1;
    return score;
}

std::size_t largestPowerOfTwoNotAbove(std::size_t n)
{
    std::size_t p = 1;
    while (p <= n / 2)
        p *= 2;
    return p;
}

// The sum modulo 2^16 (the higher bits mean nothing) of `length` bytes from `start`, with the
// four bytes of the header's complement and checksum counted as FF FF 00 00.
std::uint32_t plainSum(ByteView data, std::size_t start, std::size_t length, std::optional<std::size_t> pairAt)
{
    // Blocks of a fixed length, which compilers turn into vector additions at -O2; in 16 bits,
    // as only the sum modulo 2^16 counts, so that a vector adds 8 or 16 bytes at once with one
    // widening step, where 32 bits took 4 bytes and two steps.
    constexpr std::size_t Block = 4096;
    std::uint32_t sum = 0;
    const std::uint8_t *bytes = data.data() + start;
    std::size_t i = 0;
    for (; i + Block <= length; i += Block) {
        std::uint16_t blockSum = 0;
        for (std::size_t k = 0; k < Block; ++k)
            blockSum = static_cast<std::uint16_t>(blockSum + bytes[i + k]);
        sum += blockSum;
    }
    for (; i < length; ++i)
        sum += bytes[i];
    if (pairAt) {
        static constexpr std::array<std::uint8_t, 4> consistent { 0xFF, 0xFF, 0x00, 0x00 };
        for (std::size_t b = 0; b < 4; ++b) {
            const std::size_t at = *pairAt + b;
            if (at >= start && at < start + length)
                sum += static_cast<std::uint32_t>(consistent[b]) - data[at];
        }
    }
    return sum;
}

// The sum of `length` bytes from `start` as they read when mirrored to fill `fill` bytes (a
// power of two not below `length`): a power-of-two length repeats whole; otherwise its largest
// power-of-two part P, then the rest mirrored to fill another P, the pair repeated.
std::uint32_t mirroredSum(
    ByteView data, std::size_t start, std::size_t length, std::size_t fill, std::optional<std::size_t> pairAt)
{
    const std::size_t part = largestPowerOfTwoNotAbove(length);
    if (part == length)
        return plainSum(data, start, length, pairAt) * static_cast<std::uint32_t>(fill / length);
    const std::uint32_t block
        = plainSum(data, start, part, pairAt) + mirroredSum(data, start + part, length - part, part, pairAt);
    return block * static_cast<std::uint32_t>(fill / (2 * part));
}

} // namespace

const char *mappingName(Mapping mapping)
{
    switch (mapping) {
    case Mapping::LoRom:
        return "LoROM";
    case Mapping::HiRom:
        return "HiROM";
    case Mapping::ExHiRom:
        return "ExHiROM";
    case Mapping::None:
        break;
    }
    return "none";
}

std::optional<std::size_t> headerPlace(Mapping mapping)
{
    switch (mapping) {
    case Mapping::LoRom:
        return 0x7FC0;
    case Mapping::HiRom:
        return 0xFFC0;
    case Mapping::ExHiRom:
        return FourMiB + 0xFFC0;
    case Mapping::None:
        break;
    }
    return std::nullopt;
}

std::vector<HeaderCandidate> scoreHeaders(ByteView data)
{
    std::vector<HeaderCandidate> candidates;
    for (const Mapping mapping : { Mapping::LoRom, Mapping::HiRom, Mapping::ExHiRom }) {
        const std::size_t place = *headerPlace(mapping);
        if (mapping == Mapping::ExHiRom && data.size() <= FourMiB)
            continue;
        if (place + HeaderSpan > data.size())
            continue;
        candidates.push_back({ mapping, place, scorePlace(data, place, mapping) });
    }
    return candidates;
}

HeaderInfo detectHeader(ByteView data)
{
    HeaderInfo info;
    const HeaderCandidate *best = nullptr;
    const std::vector<HeaderCandidate> candidates = scoreHeaders(data);
    for (const HeaderCandidate &c : candidates) {
        if (!best || c.score > best->score)
            best = &c;
    }
    if (!best || best->score < AcceptedScore) {
        info.score = best ? best->score : 0;
        return info;
    }
    info.mapping = best->mapping;
    info.place = best->place;
    info.score = best->score;
    const ByteView h = data.subspan(best->place, HeaderSpan);
    for (std::size_t i = 0; i < TitleLength; ++i) {
        const std::uint8_t ch = h[TitleField + i];
        info.title += (ch >= 0x20 && ch <= 0x7E) ? static_cast<char>(ch) : (ch == 0 ? ' ' : '?');
    }
    while (!info.title.empty() && info.title.back() == ' ')
        info.title.pop_back();
    info.mapMode = h[MapModeField];
    info.fastRom = (info.mapMode & 0x10) != 0;
    info.romSizeByte = h[RomSizeField];
    info.storedComplement = wordAt(h, ComplementField);
    info.storedChecksum = wordAt(h, ChecksumField);
    return info;
}

std::uint16_t computeChecksum(ByteView data, std::optional<std::size_t> headerAt)
{
    if (data.empty())
        return 0;
    std::optional<std::size_t> pairAt;
    if (headerAt && *headerAt + ChecksumField + 2 <= data.size())
        pairAt = *headerAt + ComplementField;
    const std::size_t whole = largestPowerOfTwoNotAbove(data.size());
    const std::size_t fill = whole == data.size() ? whole : 2 * whole;
    return static_cast<std::uint16_t>(mirroredSum(data, 0, data.size(), fill, pairAt) & 0xFFFF);
}

std::optional<std::uint32_t> snesAddress(std::size_t offset, Mapping mapping, bool fastRom)
{
    switch (mapping) {
    case Mapping::LoRom: {
        const std::size_t bank = offset / 0x8000;
        if (bank > 0x7F)
            return std::nullopt;
        // Banks $7E and $7F are work RAM: the ROM there is seen only in the mirror, $FE and $FF.
        const bool mirrorOnly = bank >= 0x7E;
        return static_cast<std::uint32_t>(
            ((bank + (fastRom || mirrorOnly ? 0x80 : 0)) << 16) | (0x8000 + offset % 0x8000));
    }
    case Mapping::HiRom:
        if (offset >= FourMiB)
            return std::nullopt;
        return static_cast<std::uint32_t>(((0xC0 + offset / 0x10000) << 16) | (offset % 0x10000));
    case Mapping::ExHiRom:
        if (offset < FourMiB)
            return static_cast<std::uint32_t>(((0xC0 + offset / 0x10000) << 16) | (offset % 0x10000));
        // Banks $40 to $7D hold the second 4 MiB whole. $7E and $7F are work RAM: the last two
        // banks' upper halves are seen only in $3E and $3F (which mirror the upper halves of all
        // of them), their lower halves nowhere.
        if (offset >= FourMiB + 0x3E0000) {
            const std::size_t bank = (offset - FourMiB) / 0x10000;
            if (bank > 0x3F || offset % 0x10000 < 0x8000)
                return std::nullopt;
            return static_cast<std::uint32_t>((bank << 16) | (offset % 0x10000));
        }
        return static_cast<std::uint32_t>(((0x40 + (offset - FourMiB) / 0x10000) << 16) | (offset % 0x10000));
    case Mapping::None:
        break;
    }
    return std::nullopt;
}

std::string snesAddressText(std::uint32_t address)
{
    char text[16];
    std::snprintf(
        text, sizeof text, "$%02X:%04X", static_cast<unsigned>(address >> 16), static_cast<unsigned>(address & 0xFFFF));
    return text;
}

std::optional<std::size_t> romOffset(std::uint32_t address, Mapping mapping)
{
    if (address > 0xFFFFFF)
        return std::nullopt;
    const std::size_t bank = address >> 16;
    const std::size_t low = address & 0xFFFF;
    const bool upperHalf = low >= 0x8000;
    const bool workRam = bank == 0x7E || bank == 0x7F;
    switch (mapping) {
    case Mapping::LoRom:
        if (!upperHalf || workRam)
            return std::nullopt;
        return (bank & 0x7F) * 0x8000 + (low - 0x8000);
    case Mapping::HiRom:
    case Mapping::ExHiRom: {
        // ExHiROM answers bank bit 7 clear with the upper 4 MiB; HiROM mirrors its 4 MiB there.
        const std::size_t upper = mapping == Mapping::ExHiRom && bank < 0x80 ? FourMiB : 0;
        if ((bank & 0x7F) >= 0x40) {
            if (workRam)
                return std::nullopt;
            return upper + (((bank & 0x7F) - 0x40) << 16) + low;
        }
        if (!upperHalf)
            return std::nullopt;
        return upper + ((bank & 0x3F) << 16) + low;
    }
    case Mapping::None:
        break;
    }
    return std::nullopt;
}

std::optional<std::uint32_t> parseSnesAddress(std::string_view text)
{
    if (text.starts_with('$'))
        text.remove_prefix(1);
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto hex = [](std::string_view digits, std::size_t most) -> std::optional<std::uint32_t> {
        std::uint32_t value = 0;
        if (digits.empty() || digits.size() > most)
            return std::nullopt;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return value;
    };
    const std::optional<std::uint32_t> bank = hex(text.substr(0, colon), 2);
    const std::optional<std::uint32_t> low = hex(text.substr(colon + 1), 4);
    if (!bank || !low)
        return std::nullopt;
    return *bank << 16 | *low;
}

} // namespace rom
