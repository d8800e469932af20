// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

class QWindow;

namespace platform {

// Puts a shown or hidden top-level window above every window that is not on top itself, or
// back into the normal stacking, without moving, resizing, hiding, showing or re-creating it.
// A visible window is activated too, as the stacking call of the window system does.
void setStaysOnTop(QWindow *window, bool on);

} // namespace platform
