// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QPoint>

typedef struct _XDisplay Display;

// The bare X11 requests a tick is measured against, kept apart from the Qt headers that
// Xlib's macros would break. Pointer moves come from the tests' X11Input.
namespace barex11 {

// One pointer query on `display`; the root position.
QPoint queryPointer(Display *display);
// One 1 x 1 image request on the root window; the raw pixel.
unsigned long readPixel(Display *display, QPoint at);

// Waits until the server has handled every request sent on `display`.
void sync(Display *display);

} // namespace barex11
