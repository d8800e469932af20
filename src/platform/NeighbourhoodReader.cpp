// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/NeighbourhoodReader.h"

namespace platform {

namespace {

// A kept square is handed out only this long after it was read: well under the eyedropper's
// 50 ms tick, so the pixels shown are the ones of this tick, never of an older one.
constexpr qint64 KeptForMs = 20;

} // namespace

NeighbourhoodReader::NeighbourhoodReader(std::unique_ptr<ScreenReader> backend) : m_backend(std::move(backend)) { }

void NeighbourhoodReader::setNeighbourhood(int side)
{
    m_side = side > 0 ? side | 1 : 0;
    m_kept = QImage();
}

std::optional<ColorValue> NeighbourhoodReader::pixelAt(QPoint devicePixel)
{
    m_kept = QImage();
    if (m_side == 0)
        return m_backend->pixelAt(devicePixel);
    const int half = m_side / 2;
    const QRect square(devicePixel - QPoint(half, half), QSize(m_side, m_side));
    QImage read = m_backend->regionAt(square);
    if (read.isNull() || qAlpha(read.pixel(half, half)) == 0)
        return m_backend->pixelAt(devicePixel);
    const ColorValue colour = colorOfRgb(read.pixel(half, half));
    m_kept = std::move(read);
    m_keptRect = square;
    m_keptSince.start();
    return colour;
}

QImage NeighbourhoodReader::regionAt(const QRect &devicePixels)
{
    if (!m_kept.isNull() && m_keptRect.contains(devicePixels) && m_keptSince.elapsed() <= KeptForMs) {
        // Handed out once: the whole square as it is, else the part asked for.
        QImage part = devicePixels == m_keptRect ? std::move(m_kept)
                                                 : m_kept.copy(devicePixels.translated(-m_keptRect.topLeft()));
        m_kept = QImage();
        return part;
    }
    m_kept = QImage();
    return m_backend->regionAt(devicePixels);
}

} // namespace platform
