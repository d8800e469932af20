// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

class QWidget;

// The colour dialog: the routine that runs it with the program's custom colours, and the hook
// that centres it over its owner.
namespace modColorDialog {

// What ShowColorDialog gives: the colour chosen, 0 when cancelled.
struct ColorDialogResult {
    ColorValue Color = 0;
    bool Cancelled = true;
};

/// The platform's colour dialog, behind an interface so that tests can answer it.
class ColorChooser {
public:
    virtual ~ColorChooser() = default;
    /// Shows a modal colour dialog owned by `owner`, with `initial` selected and the sixteen
    /// custom colours of `customColors` (4 bytes each: red, green, blue, fourth byte).
    /// When it closes, whichever way, `customColors` holds what the dialog left there: a colour
    /// the user did not change keeps all four of its bytes, a changed one has a fourth byte 0.
    /// Returns the chosen colour on OK; nothing when cancelled or when the dialog cannot run.
    virtual std::optional<ColorValue> chooseColor(
        QWidget *owner, ColorValue initial, std::span<std::uint8_t, 64> customColors)
        = 0;
    /// Installs the hook that centres the next dialog over `owner` when it is first activated:
    /// InstallCenterOnOwnerHook, which sees Qt's windows; a dialog of the platform's own
    /// brings a hook of its own.
    virtual void installCentringHook(QWidget *owner);
};

/// The real one, on QColorDialog (Qt's own dialog, which has exactly sixteen custom colours).
/// A system-colour reference as `initial` opens on the palette colour it stands for.
class QtColorChooser final : public ColorChooser {
public:
    std::optional<ColorValue> chooseColor(
        QWidget *owner, ColorValue initial, std::span<std::uint8_t, 64> customColors) override;
};

/// The colour dialog of the platform the program runs on: the system's own where there is one
/// that takes the sixteen custom colours as they are (Windows), else QtColorChooser.
std::unique_ptr<ColorChooser> makeSystemColorChooser();

// Runs the colour dialog modally for owner with initial selected, centred over owner by the
// hook, on the custom colours of CustomColorBuffer (FE FE FE FE each when the buffer is
// empty). After OK, CustomColorText is the buffer's new text. Cancel, or a dialog that cannot
// run, gives Color 0 and Cancelled true.
ColorDialogResult ShowColorDialog(QWidget *owner, ColorValue initial, ColorChooser &chooser);

// Installs the centring hook for OwnerWindow: an application-wide event filter that, at the
// first activation of a window after this, centres that window's frame over the owner's
// (CentredOver) and removes itself. A hook already installed gives way to the new one.
void InstallCenterOnOwnerHook(QWidget *owner);
// Whether the hook is still waiting for an activation.
bool CenterOnOwnerHookInstalled();

} // namespace modColorDialog
