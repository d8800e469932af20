// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QString>

namespace forms {
class Dialogs;
}
namespace modColorDialog {
class ColorChooser;
}
namespace platform {
class ColorPortal;
class NeighbourhoodReader;
class Pointer;
class ScreenReader;
struct ScreenServices;
} // namespace platform

// What the window is given from outside: the real platform in main.cpp, fakes in tests.
// The window does not own them.
struct Services {
    forms::Dialogs *dialogs = nullptr;
    modColorDialog::ColorChooser *colorChooser = nullptr;
    // The eyedropper's: the pointer and the one-pixel screen reader where the screen can be
    // read, and the desktop's colour picker, which picks where there is no reader and when a
    // read fails.
    platform::Pointer *pointer = nullptr;
    platform::ScreenReader *screenReader = nullptr;
    platform::ColorPortal *colorPortal = nullptr;
    // The screen around the pointer for the workbench's magnifier, where the screen can be read.
    platform::NeighbourhoodReader *neighbourhood = nullptr;

    // Lends the eyedropper the session's screen services, which stay owned by `screen`.
    void lendScreen(const platform::ScreenServices &screen);
};
