// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "platform/QtScreen.h"

#include <memory>
#include <vector>

typedef struct _XDisplay Display;

namespace platform {

// The X11 server connection Qt already holds, or null when Qt does not run on X11.
Display *qtX11Display();

// A connection of this program's own to the server of `display`, for the eyedropper's reads
// at every tick. Qt's connection has a thread of its own that reads everything the server
// sends, so every reply awaited on it is handed over between threads (a few futex calls and
// a thread switch on top of the round trip); on a connection that only the waiting thread
// uses, the reply is read where it is awaited. One is shared by all the readers of a display.
class OwnX11Connection;
std::shared_ptr<OwnX11Connection> ownX11Connection(Display *display);

// The pointer on X11: its position straight from the server in root-window pixels, asked on
// the program's own connection where it could be made, else on Qt's (QCursor
// gives Qt's scaled coordinates, which cannot name every device pixel at a ratio above 1).
// The capture is Qt's widget grab, which routes the presses this program receives to the
// widget, with a server grab of our own for button events only in place of Qt's, which asks
// for every motion too: a pointer moving while picking would cost a wake-up per motion for
// nothing, since the timer reads the position itself.
class X11Pointer final : public QtPointer {
public:
    explicit X11Pointer(Display *display);
    std::optional<QPoint> position() override;
    void capture(QWidget *widget) override;
    void release() override;
    // Warps the pointer to the root-window pixel, which is the device pixel.
    bool moveTo(QPoint devicePixel) override;

private:
    Display *m_display;
    std::shared_ptr<OwnX11Connection> m_own;
    bool m_ownGrab = false;
};

// One pixel on X11: a 1 x 1 image request on the root window, several times cheaper than Qt's
// grab, which reads only a visual that is not true-colour; a rectangle likewise in one request,
// cut at the root window's edges. A request the server refuses is a failed read. The requests
// go on the program's own connection where it could be made, else on Qt's.
class X11ScreenReader final : public ScreenReader {
public:
    explicit X11ScreenReader(Display *display);
    std::optional<ColorValue> pixelAt(QPoint devicePixel) override;
    QImage regionAt(const QRect &devicePixels) override;
    // The direct reads alone, without the fallback: nothing, or a null image, when the
    // request failed or the root window holds no true colours.
    std::optional<ColorValue> readRoot(QPoint devicePixel);
    QImage readRootRegion(const QRect &devicePixels);

private:
    // The raw pixel values of a rectangle inside the root window, row by row; nothing when
    // the server refused the request.
    std::optional<std::vector<unsigned long>> rootPixels(const QRect &inside);

    Display *m_display;
    std::shared_ptr<OwnX11Connection> m_own;
    QtScreenReader m_fallback;
};

} // namespace platform
