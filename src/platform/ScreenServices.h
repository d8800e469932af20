// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <memory>
#include <optional>

class QWidget;

namespace platform {

/// The mouse pointer: where it is, and which widget receives every press.
class Pointer {
public:
    virtual ~Pointer() = default;
    /// The pointer's position on the screen in global device pixels (the screen's own pixels,
    /// not Qt's scaled logical ones); nothing when the platform cannot tell.
    virtual std::optional<QPoint> position() = 0;
    /// Sends every mouse press to `widget`, wherever on the screen it happens, until release().
    virtual void capture(QWidget *widget) = 0;
    /// Gives the presses back to the widgets under the pointer.
    virtual void release() = 0;
    /// Puts the pointer on the global device pixel `devicePixel`, as a mouse moving there would;
    /// false when the platform cannot move it. Where the platform names only Qt's logical
    /// pixels, the pointer lands on the logical pixel that holds `devicePixel`.
    virtual bool moveTo(QPoint devicePixel) = 0;
};

/// Reads single pixels or small rectangles of the screen, never more than asked for.
class ScreenReader {
public:
    virtual ~ScreenReader() = default;
    /// The ordinary colour value (0x00BBGGRR) of the screen pixel at `devicePixel`, in global
    /// device pixels; nothing when the pixel cannot be read.
    virtual std::optional<ColorValue> pixelAt(QPoint devicePixel) = 0;
    /// The screen pixels of `devicePixels`, a small rectangle in global device pixels, as an
    /// image of the rectangle's size in QImage::Format_ARGB32: the pixel at (x, y) of the image
    /// is the device pixel devicePixels.topLeft() + (x, y), opaque where it was read and fully
    /// transparent where it lies off the screen or could not be read. This one reads pixel by
    /// pixel through pixelAt; the backends read the rectangle in one request.
    virtual QImage regionAt(const QRect &devicePixels);
};

/// The Qt colour of a colour value, opaque, and the colour value of a Qt colour.
inline QRgb rgbOf(ColorValue c)
{
    return qRgb(c & 0xFF, c >> 8 & 0xFF, c >> 16 & 0xFF);
}
inline ColorValue colorOfRgb(QRgb rgb)
{
    return qRed(rgb) | qGreen(rgb) << 8 | qBlue(rgb) << 16;
}

/// An image of `size` in QImage::Format_ARGB32 with every pixel transparent, as regionAt
/// starts; null when it cannot be made.
QImage unreadRegion(QSize size);

/// The pixels around each pixel a screen reader reads, read in the same request, for a view
/// that shows them right after the read.
class NeighbourhoodSource {
public:
    virtual ~NeighbourhoodSource() = default;
    /// From now on each read of a pixel also reads the square of `side` x `side` device pixels
    /// centred on it (`side` odd); 0 stops it.
    virtual void setNeighbourhood(int side) = 0;
    /// The pixels of `devicePixels`, as ScreenReader::regionAt gives them.
    virtual QImage regionAt(const QRect &devicePixels) = 0;
};

class NeighbourhoodReader;

/// The desktop's own colour picker, for sessions where the screen cannot be read directly.
/// Each request ends in at most one signal: picked, or unavailable when no picker answered;
/// a request the user cancels ends in no signal.
class ColorPortal : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    /// Asks the desktop to let the user pick one colour on the screen; returns at once.
    /// `parent` is the window the desktop's picker belongs to. A new request replaces one
    /// still open.
    virtual void pickColor(QWidget *parent) = 0;

signals:
    void picked(ColorValue color);
    void unavailable();
};

/// The real services for the session the application runs in. In a Wayland session, where the
/// screen cannot be read nor the pointer captured, only the desktop's colour picker, whether Qt
/// runs on Wayland or on XWayland. Elsewhere the pointer and the one-pixel reader (on X11
/// through Qt's own X connection, else Qt's portable ones), with the desktop's colour picker
/// for when a read fails.
struct ScreenServices {
    std::unique_ptr<Pointer> pointer;
    std::unique_ptr<ScreenReader> screenReader;
    std::unique_ptr<ColorPortal> colorPortal;
    /// The screen reader itself where there is one, as the reader that also reads the pixels
    /// around the eyedropper's pixel for a magnifier; null without a screen reader.
    NeighbourhoodReader *neighbourhood = nullptr;

    ScreenServices();
    ScreenServices(ScreenServices &&) noexcept;
    ScreenServices &operator=(ScreenServices &&) noexcept;
    ~ScreenServices();

    static ScreenServices forThisSession();
};

} // namespace platform
