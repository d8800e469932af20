// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// A reader of PCX pictures, the format that old emulators and game tools wrote their
// screenshots in. Qt 6 has no PCX reader and Debian 12 ships no maintained one for it (the
// KDE image formats' PCX reader is packaged for Qt 5 only), so the program carries this one.
// It reads 1-bit monochrome, 1-bit with 2 to 4 planes (8 or 16 colours), 2- and 4-bit
// paletted, 8-bit paletted or grey, and 24-bit (three 8-bit planes) pictures, RLE-encoded
// or plain. Everything here works on untrusted bytes: every read is bounds-checked, every
// size is checked before anything is allocated, and a picture is either decoded whole or
// refused.
namespace viewer::pcx {

enum class Error {
    None,
    // Not a PCX file at all.
    NotPcx,
    // A PCX file of a kind this reader does not decode (for example 16-bit planes).
    Unsupported,
    // The header's sizes are inconsistent (width beyond the bytes per line, zero planes...).
    Damaged,
    // The decoded picture would exceed the caller's byte limit.
    TooLarge,
    // The pixel data ends before the last scan line.
    Truncated,
};

struct Header {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int planes = 0;
    int bytesPerLine = 0;
    int encoding = 0;
    int version = 0;
};

// The PCX header of 128 bytes is there and names a known version, encoding and depth.
bool looksLikePcx(std::span<const std::uint8_t> data);

// Reads and checks the header. `maxPixelBytes` bounds the decoded picture at 4 bytes per
// pixel; a bigger one gives TooLarge before anything is allocated.
Error readHeader(std::span<const std::uint8_t> data, std::size_t maxPixelBytes, Header &header);

// Decodes the whole picture into `pixels` (0xAARRGGBB, alpha always 0xFF), `stride` pixels
// per row, rows top first. `pixels` must hold header.height rows of header.width pixels. On
// any error the caller must discard what was written.
Error decode(std::span<const std::uint8_t> data, const Header &header, std::uint32_t *pixels, std::size_t stridePixels);

} // namespace viewer::pcx
