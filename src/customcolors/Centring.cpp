// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "customcolors/Centring.h"

#include "color/ColorCodes.h"

#include <cstdint>

namespace modColorDialog {

namespace {

// A width or height: a 32-bit difference, which fails like the design's integer arithmetic
// where it leaves the range.
std::int32_t extent(std::int32_t from, std::int32_t to)
{
    const std::int64_t e = std::int64_t { to } - from;
    if (e < INT32_MIN || e > INT32_MAX)
        throw OverflowError();
    return static_cast<std::int32_t>(e);
}

} // namespace

WindowPos CentredOver(const WindowRect &o, const WindowRect &d)
{
    const std::int32_t ow = extent(o.left, o.right);
    const std::int32_t oh = extent(o.top, o.bottom);
    const std::int32_t dw = extent(d.left, d.right);
    const std::int32_t dh = extent(d.top, d.bottom);
    return { modMisc::NearestInt32(ow / 2.0 + o.left - dw / 2.0), modMisc::NearestInt32(oh / 2.0 + o.top - dh / 2.0) };
}

} // namespace modColorDialog
