// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/PictureChecks.h"

#include <cstdlib>

namespace viewer::checks {

namespace {

using Bytes = std::span<const std::uint8_t>;

std::uint32_t le16(Bytes d, std::size_t at)
{
    return d[at] | (d[at + 1] << 8);
}

std::uint32_t le32(Bytes d, std::size_t at)
{
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

// Skips a GIF's chain of data sub-blocks up to its empty terminator; false when it runs off.
bool skipSubBlocks(Bytes d, std::size_t &pos)
{
    for (;;) {
        if (pos >= d.size())
            return false;
        const std::size_t length = d[pos++];
        if (length == 0)
            return true;
        pos += length;
        if (pos > d.size())
            return false;
    }
}

// Walks a bitmap's run-length codes from `pos` to the end-of-bitmap code. RLE8 pairs are a
// count and a colour; a zero count starts an escape: 0 end of line, 1 end of bitmap, 2 a
// move by two bytes, else that many literal pixels padded to an even number of bytes.
bool rleReachesEnd(Bytes d, std::size_t pos, bool fourBit)
{
    while (pos + 2 <= d.size()) {
        const std::size_t count = d[pos];
        const std::size_t code = d[pos + 1];
        pos += 2;
        if (count != 0)
            continue;
        if (code == 1)
            return true;
        if (code == 0)
            continue;
        if (code == 2) {
            pos += 2;
            continue;
        }
        const std::size_t literal = fourBit ? (code + 1) / 2 : code;
        pos += (literal + 1) & ~std::size_t { 1 };
    }
    return false;
}

} // namespace

bool jpegIsComplete(Bytes d)
{
    const std::size_t n = d.size();
    if (n < 4 || d[0] != 0xFF || d[1] != 0xD8)
        return false;
    std::size_t pos = 2;
    bool inScan = false;
    while (pos < n) {
        if (inScan) {
            // Entropy-coded data: 0xFF is followed by 0x00 (a stuffed byte), a restart marker
            // or fill; anything else is the next marker.
            if (d[pos] != 0xFF) {
                ++pos;
                continue;
            }
            if (pos + 1 >= n)
                return false;
            const std::uint8_t next = d[pos + 1];
            if (next == 0x00 || (next >= 0xD0 && next <= 0xD7)) {
                pos += 2;
                continue;
            }
            if (next == 0xFF) {
                ++pos;
                continue;
            }
            inScan = false;
            continue;
        }
        if (d[pos] != 0xFF) {
            // Stray bytes between segments, which the decoder skips too.
            ++pos;
            continue;
        }
        while (pos < n && d[pos] == 0xFF)
            ++pos;
        if (pos >= n)
            return false;
        const std::uint8_t marker = d[pos++];
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            continue;
        if (pos + 2 > n)
            return false;
        const std::size_t length = (d[pos] << 8) | d[pos + 1];
        if (length < 2)
            return false;
        pos += length;
        if (pos > n)
            return false;
        if (marker == 0xDA)
            inScan = true;
    }
    return false;
}

bool gifFirstImageIsComplete(Bytes d)
{
    if (d.size() < 13)
        return false;
    std::size_t pos = 13;
    const std::uint8_t screenFlags = d[10];
    if (screenFlags & 0x80)
        pos += 3u << ((screenFlags & 7) + 1);
    for (;;) {
        if (pos >= d.size())
            return false;
        const std::uint8_t block = d[pos++];
        if (block == 0x21) {
            // An extension: its label, then sub-blocks.
            ++pos;
            if (!skipSubBlocks(d, pos))
                return false;
        } else if (block == 0x2C) {
            if (pos + 9 > d.size())
                return false;
            const std::uint8_t imageFlags = d[pos + 8];
            pos += 9;
            if (imageFlags & 0x80)
                pos += 3u << ((imageFlags & 7) + 1);
            // The LZW code size, then the compressed data.
            ++pos;
            return skipSubBlocks(d, pos);
        } else {
            // The trailer or an unknown block before any image: nothing is cut off here,
            // and the reader decides what the file is worth.
            return true;
        }
    }
}

bool bmpIsComplete(Bytes d, bool fileHeader)
{
    const std::size_t base = fileHeader ? 14 : 0;
    if (d.size() < base + 16)
        return false;
    const std::uint32_t infoSize = le32(d, base);
    std::uint64_t width = 0, height = 0, bits = 0, compression = 0, colours = 0;
    std::uint64_t paletteEntry = 4, masks = 0;
    if (infoSize == 12) {
        width = le16(d, base + 4);
        height = le16(d, base + 6);
        bits = le16(d, base + 10);
        paletteEntry = 3;
    } else if (infoSize >= 40 && d.size() >= base + 40) {
        width = static_cast<std::uint64_t>(std::llabs(static_cast<std::int32_t>(le32(d, base + 4))));
        height = static_cast<std::uint64_t>(std::llabs(static_cast<std::int32_t>(le32(d, base + 8))));
        bits = le16(d, base + 14);
        compression = le32(d, base + 16);
        colours = le32(d, base + 32);
        if (infoSize == 40 && (compression == 3 || compression == 6))
            masks = compression == 3 ? 12 : 16;
    } else {
        return true;
    }
    if (colours == 0 && bits <= 8)
        colours = std::uint64_t { 1 } << bits;
    if (bits > 8 && infoSize == 12)
        colours = 0;
    const std::uint64_t offset = fileHeader ? le32(d, 10) : infoSize + masks + colours * paletteEntry;
    if (offset > d.size())
        return false;
    switch (compression) {
    case 0: // plain rows
    case 3: // bit fields
    case 6: { // bit fields with alpha
        const std::uint64_t stride = (width * bits + 31) / 32 * 4;
        // stride * height could overflow: compare by division.
        return height == 0 || stride <= (d.size() - offset) / height;
    }
    case 1:
        return rleReachesEnd(d, static_cast<std::size_t>(offset), false);
    case 2:
        return rleReachesEnd(d, static_cast<std::size_t>(offset), true);
    default:
        return true;
    }
}

std::optional<Dimensions> bmpDimensions(Bytes d, bool fileHeader)
{
    const std::size_t base = fileHeader ? 14 : 0;
    if (d.size() < base + 16)
        return std::nullopt;
    const std::uint32_t infoSize = le32(d, base);
    if (infoSize == 12)
        return Dimensions { le16(d, base + 4), le16(d, base + 6) };
    if (infoSize < 40 || d.size() < base + 40)
        return std::nullopt;
    return Dimensions { static_cast<std::uint64_t>(std::llabs(static_cast<std::int32_t>(le32(d, base + 4)))),
        static_cast<std::uint64_t>(std::llabs(static_cast<std::int32_t>(le32(d, base + 8)))) };
}

bool looksLikeMetafile(Bytes d)
{
    if (d.size() >= 4 && le32(d, 0) == 0x9AC6CDD7u)
        return true; // placeable metafile
    if (d.size() >= 18 && (le16(d, 0) == 1 || le16(d, 0) == 2) && le16(d, 2) == 9
        && (le16(d, 4) == 0x0100 || le16(d, 4) == 0x0300))
        return true;
    return d.size() >= 44 && le32(d, 0) == 1 && d[40] == ' ' && d[41] == 'E' && d[42] == 'M' && d[43] == 'F';
}

} // namespace viewer::checks
