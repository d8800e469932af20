// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QPoint>

typedef struct _XDisplay Display;

// The bare X11 requests a tick is measured against, and real pointer moves, kept apart from
// the Qt headers that Xlib's macros would break.
namespace barex11 {

// One pointer query on `display`; the root position.
QPoint queryPointer(Display *display);
// One 1 x 1 image request on the root window; the raw pixel.
unsigned long readPixel(Display *display, QPoint at);

// Waits until the server has handled every request sent on `display`.
void sync(Display *display);

// Moves the pointer through the XTEST extension on a connection of its own.
class Mover {
public:
    Mover();
    ~Mover();
    Mover(const Mover &) = delete;
    Mover &operator=(const Mover &) = delete;
    bool ok() const { return m_display != nullptr; }
    void moveTo(QPoint to);

private:
    Display *m_display;
};

} // namespace barex11
