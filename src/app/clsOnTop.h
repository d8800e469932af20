// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <qwindowdefs.h>

// Keeps a top-level window above all others or returns it to the normal stacking. It holds no
// state: the stacking lives in the window system alone, so the class cannot tell whether a
// window is on top. Neither call moves, resizes, hides, shows or re-creates the window; a
// handle that names no window of this program is ignored.
class clsOnTop final {
public:
    // Back to the normal stacking of windows.
    void MakeNormal(WId hWnd) const;
    // Above every window that is not on top itself, until MakeNormal.
    void MakeTopMost(WId hWnd) const;
};
