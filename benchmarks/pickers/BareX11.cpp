// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "BareX11.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace barex11 {

QPoint queryPointer(Display *display)
{
    Window root = 0, child = 0;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned mask = 0;
    XQueryPointer(display, DefaultRootWindow(display), &root, &child, &x, &y, &wx, &wy, &mask);
    return { x, y };
}

unsigned long readPixel(Display *display, QPoint at)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), at.x(), at.y(), 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return pixel;
}

void sync(Display *display)
{
    XSync(display, False);
}

} // namespace barex11
