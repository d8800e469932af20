// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <cstdint>

// The arithmetic of zooming and scrolling the picture, apart from the controls it acts on.
// Sizes are the image control's single-precision pixels; scroll values are the bars' 16-bit
// Values; a click position is in the viewport's pixels relative to the picture's corner.
namespace viewer {

// Zooming in never goes past this many net steps since the last load.
inline constexpr std::int32_t ZoomInCap = 10;
// A picture this size or smaller on either axis is not zoomed out.
inline constexpr float ZoomOutFloor = 10.0f;

// size + size / 4, worked in double precision and rounded once into single precision.
float grownSize(float size);
// size - size / 4, the same way.
float shrunkSize(float size);

// The bar's Value after a zoom-in nudge: value + click / twips / 4 in double precision,
// capped at max, otherwise the nearest integer (ties to even). OverflowError if that does not
// fit 16 bits.
Int16 nudgedIn(Int16 value, Int16 max, float click, std::int32_t twipsPerPixel);
// The bar's Value after a zoom-out nudge: value - click / twips / 4, capped at max, raised to 1
// when below it, otherwise the nearest integer (ties to even).
Int16 nudgedOut(Int16 value, Int16 max, float click, std::int32_t twipsPerPixel);

// A bar's Value after a turn of the mouse wheel: `delta` in eighths of a degree (120 a notch;
// positive away from the user, or to the left) moves it back by `lines` lines a notch, a line a
// twentieth of the viewport's `extent` pixels along the bar, to the nearest pixel and at least
// one for any turn; kept within min..max.
Int16 wheeledValue(Int16 value, Int16 min, Int16 max, int delta, int lines, float extent);

// The scroll bar's Max for a picture overhanging its viewport: the exact difference of the two
// single-precision sizes to the nearest integer (ties to even). OverflowError from an overhang of
// 32767.5 pixels or more.
Int16 overhangMax(float pictureSize, float viewportSize);

} // namespace viewer
