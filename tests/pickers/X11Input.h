// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QPoint>
#include <QSize>

typedef struct _XDisplay Display;

// Real input on the X server, as a user gives it, through a connection of the test's own:
// the server moves the pointer and delivers presses exactly as for a mouse, grabs included.
// Places are root-window (device) pixels.
class X11Input {
public:
    X11Input();
    ~X11Input();
    X11Input(const X11Input &) = delete;
    X11Input &operator=(const X11Input &) = delete;

    bool ok() const { return m_display != nullptr; }
    void moveTo(QPoint to);
    // X buttons: 1 left, 2 middle, 3 right.
    void press(unsigned button);
    void release(unsigned button);
    QPoint pointer() const;
    QSize rootSize() const;
    // Where a native window's top-left pixel is on the root window.
    QPoint originOf(unsigned long window) const;

private:
    Display *m_display;
};
