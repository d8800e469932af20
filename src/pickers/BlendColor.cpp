// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "pickers/BlendColor.h"

namespace modHSL {

namespace {

Int16 blendChannel(Int16 a, Int16 b, double t)
{
    return modMisc::NearestInt16((1.0 - t) * a + t * b);
}

} // namespace

ColorValue BlendColor(ColorValue c1, ColorValue c2, float t)
{
    if (t >= 1.0F)
        return c2;
    // Written so that a NaN, which compares false with everything, also gives c1.
    if (!(t > 0.0F))
        return c1;
    // The weights are taken in double precision from the single-precision t; for t = k / 16
    // every step is exact, so the halves that arise are real halves and go to the even side.
    const double w = t;
    return ComposeColor(blendChannel(RedOf(c1), RedOf(c2), w), blendChannel(GreenOf(c1), GreenOf(c2), w),
        blendChannel(BlueOf(c1), BlueOf(c2), w));
}

} // namespace modHSL
