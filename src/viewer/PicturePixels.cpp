// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/PicturePixels.h"

namespace viewer {

QImage corePixels(const QImage &picture)
{
    // RGB32 and ARGB32 both hold 0xAARRGGBB a pixel (alpha 0xFF for RGB32): what the core reads.
    if (picture.format() == QImage::Format_RGB32 || picture.format() == QImage::Format_ARGB32)
        return picture;
    return picture.convertToFormat(picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

palette::PixelView pixelView(const QImage &converted)
{
    return { reinterpret_cast<const std::uint32_t *>(converted.constBits()),
        static_cast<std::size_t>(converted.width()), static_cast<std::size_t>(converted.height()),
        static_cast<std::size_t>(converted.bytesPerLine() / 4) };
}

std::vector<palette::ColorCount> countPictureColors(const QImage &picture)
{
    if (picture.isNull())
        return {};
    const QImage converted = corePixels(picture);
    return palette::countColors(pixelView(converted));
}

} // namespace viewer
