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

// What the window is given from outside: the real platform in main.cpp, fakes in tests.
// The window does not own them.
struct Services {
    forms::Dialogs *dialogs = nullptr;
    modColorDialog::ColorChooser *colorChooser = nullptr;
};
