// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/Stacking.h"

#include <QWindow>

namespace platform {

void setStaysOnTop(QWindow *window, bool on)
{
    // Changing the flag on the QWindow updates the window manager's state of the mapped
    // window in place. QWidget::setWindowFlag would re-create the native window, which hides
    // it and can move it by the frame offset.
    window->setFlag(Qt::WindowStaysOnTopHint, on);
    // The stacking call activates the window it raises; a hidden window is left alone.
    if (window->isVisible())
        window->requestActivate();
}

} // namespace platform
