// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QImage>
#include <QPoint>
#include <QRegion>
#include <QRgb>

class QWindow;

namespace platform {

/// Draws straight onto a top-level window as the display shows it, beside the toolkit's own
/// drawing and without its backing store: for the few parts of a window that change at every
/// eyedropper tick, where a pass of the toolkit's repaint costs several times the drawing.
/// Places and sizes are the window's device pixels. Requests are sent in order and carried out
/// after everything this surface sent before; a request the display refuses shows as
/// usable() turning false.
class WindowSurface {
public:
    virtual ~WindowSurface() = default;
    /// Whether this surface can draw on `window`: shown, native, in opaque true colours of
    /// eight bits a channel. Asked before every drawing; cheap after the first time.
    virtual bool accepts(QWindow *window) = 0;
    /// False once the display refused a request for `window`, or the surface broke.
    virtual bool usable(QWindow *window) = 0;
    /// Fills the rectangles of `region` with the opaque colour `rgb`.
    virtual void fill(QWindow *window, const QRegion &region, QRgb rgb) = 0;
    /// An image of at least `size` in QImage::Format_RGB32 to paint on and put from, which
    /// the display no longer reads from; its pixels are left as they were. Null when none can
    /// be made. Valid until the next call.
    virtual QImage *canvas(QSize size) = 0;
    /// Puts the `source` rectangle of the canvas with its top-left pixel at `at`.
    virtual void put(QWindow *window, const QRect &source, QPoint at) = 0;
    /// Sends what was asked above to the display.
    virtual void flush() = 0;
    /// Returns once the display has carried out every request of this surface.
    virtual void finish() = 0;
    /// Returns once the display has carried out every request the toolkit itself sent it, so
    /// that this surface's next drawing lands over the toolkit's, never under it.
    virtual void waitForToolkit() = 0;
};

} // namespace platform
