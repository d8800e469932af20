// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

namespace platform {

/// Whether the desktop session is a Wayland one (WAYLAND_DISPLAY set, or XDG_SESSION_TYPE
/// "wayland"), whatever platform Qt itself runs on: a program on XWayland is in one too, and
/// there the screen cannot be read either.
bool isWaylandSession();

/// To be called before the QApplication is made. In a Wayland session where XWayland is there
/// (DISPLAY set) and the user has not chosen a Qt platform (QT_QPA_PLATFORM unset or empty),
/// runs the program on xcb: the window manager honours always-on-top for X11 windows, while a
/// native Wayland window cannot ask for it. A `-platform` argument still wins over this.
/// Returns whether it chose xcb.
bool preferXcbInWaylandSession();

/// On Windows, makes the named mutex "Global\QuilloRunning", which the installer and the
/// uninstaller look for to ask that the program be closed before they replace or remove it;
/// the system ends it with the process. Elsewhere does nothing.
void announceRunning();

} // namespace platform
