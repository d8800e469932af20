// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "customcolors/ColorDialog.h"

namespace modColorDialog {

// The system's colour dialog on Windows (ChooseColorW), opened with the initial colour
// selected, the custom colours' section shown and every colour offered. The sixteen custom
// colours go in as their four bytes each and come back as the dialog left them. The centring
// hook is a CBT hook of the program's thread, since the dialog is no Qt window: at the first
// activation after it is installed it centres the activated window over the owner
// (CentredOver on both window rectangles) and removes itself.
class WindowsColorChooser final : public ColorChooser {
public:
    std::optional<ColorValue> chooseColor(
        QWidget *owner, ColorValue initial, std::span<std::uint8_t, 64> customColors) override;
    void installCentringHook(QWidget *owner) override;
};

} // namespace modColorDialog
