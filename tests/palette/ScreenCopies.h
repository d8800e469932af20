// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// The copies a user may have of a screenshot: scaled without smoothing, with neighbouring pixels
// blended as an emulator's filter does, saved as JPEG by Qt's writer and read back.

#include "ScreenPictures.h"

#include <QBuffer>
#include <QImage>
#include <cstring>

namespace screentest {

// Every pixel made `factor` x `factor` pixels, as a scaled screenshot without smoothing.
inline Screen scaled(const Screen &screen, std::size_t factor)
{
    Screen out;
    out.width = screen.width * factor;
    out.height = screen.height * factor;
    out.pixels.assign(out.width * out.height, 0);
    for (std::size_t y = 0; y < out.height; ++y)
        for (std::size_t x = 0; x < out.width; ++x)
            out.pixels[y * out.width + x] = screen.pixels[(y / factor) * screen.width + x / factor];
    return out;
}

// Each pixel blended with its right neighbour (`right` parts of it in `parts`, rounded; the mean
// of the two, rounded up, by default), as an emulator's filter does; the last column stays.
inline Screen bled(const Screen &screen, std::uint32_t right = 1, std::uint32_t parts = 2)
{
    Screen out = screen;
    for (std::size_t y = 0; y < screen.height; ++y) {
        for (std::size_t x = 0; x + 1 < screen.width; ++x) {
            const std::uint32_t a = screen.pixels[y * screen.width + x];
            const std::uint32_t b = screen.pixels[y * screen.width + x + 1];
            std::uint32_t mean = 0xFF000000u;
            for (int shift = 0; shift < 24; shift += 8)
                mean |= ((((a >> shift) & 0xFF) * (parts - right) + ((b >> shift) & 0xFF) * right + parts / 2) / parts)
                    << shift;
            out.pixels[y * screen.width + x] = mean;
        }
    }
    return out;
}

// The picture's JPEG file, by Qt's JPEG writer at `quality`; empty when Qt cannot write JPEG.
inline QByteArray jpegFile(const Screen &screen, int quality)
{
    const QImage image(reinterpret_cast<const uchar *>(screen.pixels.data()), static_cast<int>(screen.width),
        static_cast<int>(screen.height), static_cast<qsizetype>(screen.width * 4), QImage::Format_ARGB32);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPG", quality))
        return {};
    return bytes;
}

// The picture as a JPEG file holds it: written by Qt's JPEG writer at `quality`, read back; an
// empty screen when Qt cannot write or read JPEG.
inline Screen jpeg(const Screen &screen, int quality)
{
    const QByteArray bytes = jpegFile(screen, quality);
    QImage read;
    if (bytes.isEmpty() || !read.loadFromData(bytes, "JPG"))
        return { 0, 0, {} };
    read = read.convertToFormat(QImage::Format_ARGB32);
    Screen out;
    out.width = static_cast<std::size_t>(read.width());
    out.height = static_cast<std::size_t>(read.height());
    out.pixels.resize(out.width * out.height);
    for (std::size_t y = 0; y < out.height; ++y)
        std::memcpy(out.pixels.data() + y * out.width, read.constScanLine(static_cast<int>(y)), out.width * 4);
    return out;
}

} // namespace screentest
