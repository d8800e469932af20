// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <cstdint>

class QWidget;

namespace forms {
class ImageControl;
class ScrollBar;
} // namespace forms

// The viewer's zoom and scrolling: the picture control inside the viewport box, the two bars
// that move it, and the zoom of a press on the picture.
namespace viewer {

struct ZoomView {
    forms::ImageControl *picture = nullptr;
    forms::ScrollBar *horizontal = nullptr;
    forms::ScrollBar *vertical = nullptr;
    // The viewport box, whose outer size the picture is measured against.
    const QWidget *viewport = nullptr;
};

// Fits each bar to the picture's overhang over the viewport box, in pixels. An overhang that
// does not fit 16 bits throws OverflowError out of the Max assignment, which ends this at once
// and leaves the rest (the other axis included) as it was; the callers decide what follows.
void fitScrolls(const ZoomView &view);

// The zoom of a press with `button` at (X, Y), in the viewport's pixels from the picture's
// corner: in for the left button, out for the right one, `zoomLevel` counting the steps in.
// False, with nothing changed, where the zoom is at its limit.
bool zoomAt(const ZoomView &view, Int16 button, float X, float Y, std::int32_t twipsX, std::int32_t twipsY,
    std::int32_t &zoomLevel);

} // namespace viewer
