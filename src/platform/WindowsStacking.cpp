// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/Stacking.h"

#include <QWindow>

#include <windows.h>

namespace platform {

void setStaysOnTop(QWindow *window, bool on)
{
    const auto hwnd = reinterpret_cast<HWND>(window->winId());
    // Place and size stay; the call activates the window it moves in the stacking, except a
    // hidden one, which it must not bring up.
    UINT flags = SWP_NOMOVE | SWP_NOSIZE;
    if (!window->isVisible())
        flags |= SWP_NOACTIVATE;
    // A failing call leaves the stacking as it was, which is all the command can do then.
    SetWindowPos(hwnd, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, flags);
}

} // namespace platform
