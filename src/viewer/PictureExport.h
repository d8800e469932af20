// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/FileAccess.h"
#include "gfx/Recolor.h"
#include "gfx/Tiles.h"

#include <QImage>
#include <string>

// The core's recoloured pictures and tile sheets as Qt images, and a picture saved as PNG
// through the one atomic save: what the workbench shows and what quillo-palette writes are the
// same pixels.
namespace viewer {

// The picture drawn from the ROM's current words (ARGB32, alpha as the picture had it).
QImage recolouredImage(const gfx::PictureRecolor &recolor, rom::ByteView current);
// The tile sheet drawn with its colours (ARGB32), empty cells in `empty`.
QImage tileSheetImage(const gfx::TileSheet &sheet, const gfx::ColorTable &colors, std::uint32_t empty = 0);
// A view of an ARGB32 or RGB32 image's pixels for the core to draw into.
inline std::uint32_t *pixelsOf(QImage &image)
{
    return reinterpret_cast<std::uint32_t *>(image.bits());
}
inline std::size_t strideOf(const QImage &image)
{
    return static_cast<std::size_t>(image.bytesPerLine() / 4);
}

struct PngSave {
    bool saved = false;
    // What failed: the file service's fault, None for a picture that could not be encoded.
    files::Fault fault = files::Fault::None;
    // Why not, naming the file and what is left of it; after a save, what it could not keep.
    std::string message;
};
// Encodes `image` as PNG in memory, then replaces the file named `name` (UTF-8) with it through
// files::saveFile: a picture that cannot be encoded writes nothing, and a failed save leaves the
// old file whole.
PngSave savePng(const std::string &name, const QImage &image, const files::FileAccess &access = files::platformFiles());

} // namespace viewer
