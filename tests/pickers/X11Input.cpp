// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "X11Input.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

// Moves and clicks the pointer through the XTEST extension and asks the server where things are,
// all on one connection opened here and closed by the destructor. The other methods use it
// unchecked, so ok() must hold first.
X11Input::X11Input() : m_display(XOpenDisplay(nullptr)) { }

X11Input::~X11Input()
{
    if (m_display)
        XCloseDisplay(m_display);
}

void X11Input::moveTo(QPoint to)
{
    XTestFakeMotionEvent(m_display, -1, to.x(), to.y(), CurrentTime);
    // Xlib buffers requests: this sends the motion and waits until the server has handled it, so a
    // press that follows lands at the new place.
    XSync(m_display, False);
}

void X11Input::press(unsigned button)
{
    XTestFakeButtonEvent(m_display, button, True, CurrentTime);
    XSync(m_display, False);
}

void X11Input::release(unsigned button)
{
    XTestFakeButtonEvent(m_display, button, False, CurrentTime);
    XSync(m_display, False);
}

QPoint X11Input::pointer() const
{
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(m_display, DefaultRootWindow(m_display), &root, &child, &x, &y, &wx, &wy, &mask);
    return { x, y };
}

QSize X11Input::rootSize() const
{
    const int screen = DefaultScreen(m_display);
    return { DisplayWidth(m_display, screen), DisplayHeight(m_display, screen) };
}

QPoint X11Input::originOf(unsigned long window) const
{
    int x = 0, y = 0;
    Window child = 0;
    // Translates the window's own (0, 0), so a frame around it is not counted in.
    XTranslateCoordinates(m_display, window, DefaultRootWindow(m_display), 0, 0, &x, &y, &child);
    return { x, y };
}
