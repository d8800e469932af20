// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/PcxDecoder.h"

#include <array>
#include <vector>

namespace viewer::pcx {

namespace {

constexpr std::size_t HeaderSize = 128;
constexpr std::size_t HeaderPaletteOffset = 16;
// An 8-bit picture may end with 0x0C and a 256-colour palette of 768 bytes.
constexpr std::size_t VgaPaletteSize = 1 + 256 * 3;
constexpr std::uint8_t VgaPaletteMarker = 0x0C;

int word(std::span<const std::uint8_t> data, std::size_t at)
{
    return data[at] | (data[at + 1] << 8);
}

constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b)
{
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

bool supportedDepth(int bitsPerPixel, int planes)
{
    switch (bitsPerPixel) {
    case 1:
        return planes >= 1 && planes <= 4;
    case 2:
    case 4:
        return planes == 1;
    case 8:
        return planes == 1 || planes == 3;
    default:
        return false;
    }
}

// The RLE stream, read one scan line at a time. A run may go on into the next line (some
// writers do that), so the run in progress is kept between lines.
class RleReader {
public:
    RleReader(std::span<const std::uint8_t> data, bool encoded) : m_data(data), m_encoded(encoded) { }

    // Fills `line` completely, or returns false when the data ends first.
    bool readLine(std::vector<std::uint8_t> &line)
    {
        for (std::uint8_t &out : line) {
            while (m_runLeft == 0) {
                if (m_pos >= m_data.size())
                    return false;
                const std::uint8_t b = m_data[m_pos++];
                if (m_encoded && (b & 0xC0) == 0xC0) {
                    if (m_pos >= m_data.size())
                        return false;
                    // A run of zero length is skipped.
                    m_runLeft = b & 0x3F;
                    m_runValue = m_data[m_pos++];
                } else {
                    m_runLeft = 1;
                    m_runValue = b;
                }
            }
            out = m_runValue;
            --m_runLeft;
        }
        return true;
    }

    // Where the next unread byte is.
    std::size_t position() const { return m_pos; }

private:
    std::span<const std::uint8_t> m_data;
    bool m_encoded;
    std::size_t m_pos = 0;
    unsigned m_runLeft = 0;
    std::uint8_t m_runValue = 0;
};

} // namespace

bool looksLikePcx(std::span<const std::uint8_t> data)
{
    if (data.size() < 4 || data[0] != 0x0A)
        return false;
    const int version = data[1];
    const int encoding = data[2];
    const int bits = data[3];
    return (version == 0 || (version >= 2 && version <= 5)) && (encoding == 0 || encoding == 1)
        && (bits == 1 || bits == 2 || bits == 4 || bits == 8);
}

Error readHeader(std::span<const std::uint8_t> data, std::size_t maxPixelBytes, Header &header)
{
    if (!looksLikePcx(data))
        return Error::NotPcx;
    if (data.size() < HeaderSize)
        return Error::Truncated;
    const int xMin = word(data, 4);
    const int yMin = word(data, 6);
    const int xMax = word(data, 8);
    const int yMax = word(data, 10);
    Header h;
    h.version = data[1];
    h.encoding = data[2];
    h.bitsPerPixel = data[3];
    h.planes = data[65];
    h.bytesPerLine = word(data, 66);
    if (xMax < xMin || yMax < yMin || h.planes == 0)
        return Error::Damaged;
    h.width = xMax - xMin + 1;
    h.height = yMax - yMin + 1;
    if (!supportedDepth(h.bitsPerPixel, h.planes))
        return Error::Unsupported;
    // Each plane's line holds at least the picture's width in bits.
    const long long bitsPerLine = static_cast<long long>(h.width) * h.bitsPerPixel;
    if (static_cast<long long>(h.bytesPerLine) * 8 < bitsPerLine)
        return Error::Damaged;
    // At most 65536 x 65536 x 4 bytes: no overflow in 64 bits.
    const unsigned long long pixelBytes = static_cast<unsigned long long>(h.width) * h.height * 4u;
    if (pixelBytes > maxPixelBytes)
        return Error::TooLarge;
    header = h;
    return Error::None;
}

Error decode(std::span<const std::uint8_t> data, const Header &h, std::uint32_t *pixels, std::size_t stridePixels)
{
    if (data.size() < HeaderSize)
        return Error::Truncated;
    std::array<std::uint32_t, 256> palette {};
    bool greyLevels = false;
    std::span<const std::uint8_t> body = data.subspan(HeaderSize);
    if (h.bitsPerPixel == 1 && h.planes == 1) {
        palette[0] = rgb(0, 0, 0);
        palette[1] = rgb(255, 255, 255);
    } else if (h.bitsPerPixel == 8 && h.planes == 1) {
        if (data.size() >= HeaderSize + VgaPaletteSize && data[data.size() - VgaPaletteSize] == VgaPaletteMarker) {
            const std::size_t at = data.size() - VgaPaletteSize + 1;
            for (std::size_t i = 0; i < 256; ++i)
                palette[i] = rgb(data[at + 3 * i], data[at + 3 * i + 1], data[at + 3 * i + 2]);
            body = body.first(body.size() - VgaPaletteSize);
        } else {
            // Without the palette the values are grey levels.
            for (std::uint32_t i = 0; i < 256; ++i)
                palette[i] = rgb(i, i, i);
            greyLevels = true;
        }
    } else if (h.planes == 1 || h.bitsPerPixel == 1) {
        // Up to 16 colours from the header.
        for (std::size_t i = 0; i < 16; ++i) {
            const std::size_t at = HeaderPaletteOffset + 3 * i;
            palette[i] = rgb(data[at], data[at + 1], data[at + 2]);
        }
    }

    const auto bpl = static_cast<std::size_t>(h.bytesPerLine);
    std::vector<std::uint8_t> line(bpl * static_cast<std::size_t>(h.planes));
    RleReader rle(body, h.encoding == 1);
    for (int y = 0; y < h.height; ++y) {
        if (!rle.readLine(line))
            return Error::Truncated;
        std::uint32_t *row = pixels + static_cast<std::size_t>(y) * stridePixels;
        if (h.bitsPerPixel == 8 && h.planes == 3) {
            for (std::size_t x = 0; x < static_cast<std::size_t>(h.width); ++x)
                row[x] = rgb(line[x], line[bpl + x], line[2 * bpl + x]);
        } else if (h.bitsPerPixel == 8) {
            for (std::size_t x = 0; x < static_cast<std::size_t>(h.width); ++x)
                row[x] = palette[line[x]];
        } else if (h.planes == 1) {
            // 1, 2 or 4 bits per pixel, the leftmost pixel in the high bits.
            const auto bits = static_cast<unsigned>(h.bitsPerPixel);
            const unsigned mask = (1u << bits) - 1u;
            for (std::size_t x = 0; x < static_cast<std::size_t>(h.width); ++x) {
                const std::size_t bit = x * bits;
                const unsigned shift = 8u - bits - static_cast<unsigned>(bit % 8);
                row[x] = palette[(line[bit / 8] >> shift) & mask];
            }
        } else {
            // One bit per plane; plane p gives bit p of the colour index.
            for (std::size_t x = 0; x < static_cast<std::size_t>(h.width); ++x) {
                const unsigned shift = 7u - static_cast<unsigned>(x % 8);
                unsigned index = 0;
                for (std::size_t p = 0; p < static_cast<std::size_t>(h.planes); ++p)
                    index |= ((line[p * bpl + x / 8] >> shift) & 1u) << p;
                row[x] = palette[index];
            }
        }
    }
    // A palette marker right after the pixel data whose palette is not all there: the file
    // was cut in its palette, and grey levels would show the wrong colours.
    if (greyLevels && rle.position() < body.size() && body[rle.position()] == VgaPaletteMarker)
        return Error::Truncated;
    return Error::None;
}

} // namespace viewer::pcx
