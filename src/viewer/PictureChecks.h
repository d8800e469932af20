// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <cstdint>
#include <optional>
#include <span>

// Checks on a picture file's bytes that Qt's readers leave out. Qt decodes a JPEG, GIF or BMP file
// that ends early into a picture whose missing part is grey or blank, and at most logs a
// warning; the program refuses such a file instead of showing half a picture. Each check walks
// the file's own structure and reads nothing beyond the end of `data`.
namespace viewer::checks {

// The JPEG's markers lead, through every scan, to an end-of-image marker.
bool jpegIsComplete(std::span<const std::uint8_t> data);

// A GIF's first image (the one shown) is there to the end of its compressed data.
bool gifFirstImageIsComplete(std::span<const std::uint8_t> data);

// The bitmap's pixel data is all there: for plain rows the file is long enough, for
// run-length data the stream reaches its end-of-bitmap code. `fileHeader` tells whether the
// data starts with the 14-byte "BM" file header or directly with the info header (a packed
// DIB). A header this check does not know passes.
bool bmpIsComplete(std::span<const std::uint8_t> data, bool fileHeader);

struct Dimensions {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

// The width and height a bitmap's header claims (a top-down bitmap's negative height made
// positive), where Qt's reader does not say.
std::optional<Dimensions> bmpDimensions(std::span<const std::uint8_t> data, bool fileHeader);

// A Windows metafile or enhanced metafile: a drawing, not a picture of pixels.
bool looksLikeMetafile(std::span<const std::uint8_t> data);

} // namespace viewer::checks
