// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "platform/ScreenServices.h"

#include <QElapsedTimer>
#include <memory>

namespace platform {

// A screen reader that can read the pixels around each pixel it is asked for in the same
// request, for a magnifier that shows them right after the eyedropper's read: one request to
// the display server instead of two, since the request's round trip is what a read costs,
// not its few hundred bytes. The square read with a pixel is kept for the next regionAt
// inside it, once, and only briefly; every other read goes to the backend as asked.
class NeighbourhoodReader final : public ScreenReader, public NeighbourhoodSource {
public:
    explicit NeighbourhoodReader(std::unique_ptr<ScreenReader> backend);

    // From now on each pixelAt also reads the square of `side` x `side` device pixels centred
    // on its pixel (`side` odd); 0 stops it.
    void setNeighbourhood(int side) override;
    int neighbourhood() const { return m_side; }

    std::optional<ColorValue> pixelAt(QPoint devicePixel) override;
    QImage regionAt(const QRect &devicePixels) override;

private:
    std::unique_ptr<ScreenReader> m_backend;
    int m_side = 0;
    QImage m_kept;
    QRect m_keptRect;
    QElapsedTimer m_keptSince;
};

} // namespace platform
