// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/ZoomMath.h"

#include <algorithm>
#include <cmath>

namespace viewer {

// A quarter of a single-precision value is exact in double precision, and so is the sum or
// difference (at most 26 significant bits), so the store is the only rounding.
float grownSize(float size)
{
    const double s = size;
    return static_cast<float>(s + s / 4.0);
}

float shrunkSize(float size)
{
    const double s = size;
    return static_cast<float>(s - s / 4.0);
}

Int16 nudgedIn(Int16 value, Int16 max, float click, std::int32_t twipsPerPixel)
{
    const double v = static_cast<double>(value) + static_cast<double>(click) / twipsPerPixel / 4.0;
    if (v > static_cast<double>(max))
        return max;
    return modMisc::NearestInt16(v);
}

Int16 nudgedOut(Int16 value, Int16 max, float click, std::int32_t twipsPerPixel)
{
    const double v = static_cast<double>(value) - static_cast<double>(click) / twipsPerPixel / 4.0;
    if (v > static_cast<double>(max))
        return max;
    if (v < 1.0)
        return 1;
    return modMisc::NearestInt16(v);
}

Int16 overhangMax(float pictureSize, float viewportSize)
{
    return modMisc::NearestInt16(static_cast<double>(pictureSize) - static_cast<double>(viewportSize));
}

Int16 wheeledValue(Int16 value, Int16 min, Int16 max, int delta, int lines, float extent)
{
    if (delta == 0)
        return value;
    const double pixels = static_cast<double>(delta) / 120.0 * lines * static_cast<double>(extent) / 20.0;
    long long move = std::llround(pixels);
    if (move == 0)
        move = delta > 0 ? 1 : -1;
    const long long to = std::clamp<long long>(static_cast<long long>(value) - move, min, std::max(min, max));
    return static_cast<Int16>(to);
}

} // namespace viewer
