// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QRect>

class QWidget;

namespace forms {

// Every dialog of both windows lies within the available area of the screen it stands on:
// placed as it would be (centred over its owner), then moved only as far as needed, its frame
// included. The window manager frames a window only once it is shown, and the frame may still
// grow then, so the place is checked again shortly, a few times.

// Moves `window` within `area` now and again at each of the next `checks` short intervals.
void keepWithin(QWidget *window, const QRect &area, int checks = 10);
// Keeps `dialog` so each time it is shown, within the area of the screen its centre is on.
void keepOnScreen(QWidget *dialog);

} // namespace forms
