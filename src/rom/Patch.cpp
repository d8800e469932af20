// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "rom/Patch.h"

#include <algorithm>
#include <array>

namespace rom {

namespace {

// The CRC32 is written here rather than taken from zlib so that the core keeps to the standard
// library (the fuzz targets and the command-line tool link nothing else); the tests check it
// against zlib.
constexpr std::array<std::uint32_t, 256> crcTable()
{
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}
constexpr std::array<std::uint32_t, 256> CrcTable = crcTable();

constexpr std::size_t IpsLimit = 0x1000000; // offsets are 3 bytes
constexpr std::size_t IpsEof = 0x454F46; // "EOF" as an offset
constexpr std::size_t IpsMaxRecord = 0xFFFF;
// Unchanged bytes between two changes up to this many are carried in one record: a new record
// costs 5 bytes of offset and size.
constexpr std::size_t IpsJoinGap = 5;

void put24(std::vector<std::uint8_t> &out, std::size_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 16));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void putBpsNumber(std::vector<std::uint8_t> &out, std::uint64_t value)
{
    for (;;) {
        const auto low = static_cast<std::uint8_t>(value & 0x7F);
        value >>= 7;
        if (value == 0) {
            out.push_back(static_cast<std::uint8_t>(0x80 | low));
            return;
        }
        out.push_back(low);
        --value;
    }
}

void put32le(std::vector<std::uint8_t> &out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

} // namespace

std::uint32_t crc32(std::span<const std::uint8_t> bytes, std::uint32_t crc)
{
    crc = ~crc;
    for (const std::uint8_t b : bytes)
        crc = CrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

PatchResult makeIps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
{
    PatchResult result;
    const auto differs = [&](std::size_t i) { return i >= source.size() || source[i] != target[i]; };

    // Changed ranges [begin, end) of the target, small gaps joined.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    for (std::size_t i = 0; i < target.size();) {
        if (!differs(i)) {
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < target.size() && differs(end))
            ++end;
        if (!ranges.empty() && i - ranges.back().second <= IpsJoinGap)
            ranges.back().second = end;
        else
            ranges.emplace_back(i, end);
        i = end;
    }
    if (!ranges.empty() && ranges.back().second > IpsLimit) {
        result.message = "an IPS patch cannot reach changes at 16 MiB and beyond; export a BPS patch instead";
        return result;
    }
    const bool truncates = target.size() < source.size();
    if (truncates && target.size() >= IpsLimit) {
        result.message = "an IPS patch cannot state a size of 16 MiB or more; export a BPS patch instead";
        return result;
    }

    std::vector<std::uint8_t> out { 'P', 'A', 'T', 'C', 'H' };
    for (const auto &[begin, end] : ranges) {
        for (std::size_t at = begin; at < end;) {
            std::size_t start = at;
            // The byte before is carried too: the target's own byte, so the result is the same.
            if (start == IpsEof)
                --start;
            const std::size_t size = std::min(IpsMaxRecord, end - start);
            put24(out, start);
            out.push_back(static_cast<std::uint8_t>(size >> 8));
            out.push_back(static_cast<std::uint8_t>(size));
            out.insert(out.end(), target.begin() + static_cast<std::ptrdiff_t>(start),
                target.begin() + static_cast<std::ptrdiff_t>(start + size));
            at = start + size;
        }
    }
    out.insert(out.end(), { 'E', 'O', 'F' });
    if (truncates)
        put24(out, target.size());
    result.patch = std::move(out);
    return result;
}

std::vector<std::uint8_t> makeBps(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
{
    std::vector<std::uint8_t> out { 'B', 'P', 'S', '1' };
    putBpsNumber(out, source.size());
    putBpsNumber(out, target.size());
    putBpsNumber(out, 0); // no metadata

    // A linear patch: runs the source has at the same offset are read from it (SourceRead),
    // the rest is carried in the patch (TargetRead).
    enum Kind : std::uint64_t { SourceRead = 0, TargetRead = 1 };
    const auto same = [&](std::size_t i) { return i < source.size() && source[i] == target[i]; };
    for (std::size_t i = 0; i < target.size();) {
        const bool fromSource = same(i);
        std::size_t end = i + 1;
        while (end < target.size() && same(end) == fromSource)
            ++end;
        const std::uint64_t length = end - i;
        putBpsNumber(out, ((length - 1) << 2) | (fromSource ? SourceRead : TargetRead));
        if (!fromSource)
            out.insert(out.end(), target.begin() + static_cast<std::ptrdiff_t>(i),
                target.begin() + static_cast<std::ptrdiff_t>(end));
        i = end;
    }
    put32le(out, crc32(source));
    put32le(out, crc32(target));
    put32le(out, crc32(out));
    return out;
}

ChangeCount countChanges(std::span<const std::uint8_t> source, std::span<const std::uint8_t> target)
{
    ChangeCount count;
    bool inRun = false;
    const std::size_t length = std::max(source.size(), target.size());
    for (std::size_t i = 0; i < length; ++i) {
        const bool differs = i >= source.size() || i >= target.size() || source[i] != target[i];
        if (differs) {
            ++count.bytes;
            if (!inRun)
                ++count.runs;
        }
        inRun = differs;
    }
    return count;
}

} // namespace rom
