// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "customcolors/ColorDialog.h"

namespace modColorDialog {

std::unique_ptr<ColorChooser> makeSystemColorChooser()
{
    // The desktops' own colour dialogs take no custom colours from a program: Qt's has sixteen.
    return std::make_unique<QtColorChooser>();
}

} // namespace modColorDialog
