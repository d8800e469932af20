// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/Placement.h"

#include "color/ColorCodes.h"

#include <algorithm>
#include <cstdint>

namespace forms {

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

namespace {

// The start of a span of `length` that lies within [from, to), moved as little as needed; the
// span's start wins over its end when it cannot fit.
std::int64_t keptStart(std::int64_t start, std::int64_t length, std::int64_t from, std::int64_t to)
{
    if (start + length > to)
        start = to - length;
    if (start < from)
        start = from;
    return start;
}

} // namespace

WindowPos KeptWithin(const WindowRect &w, const WindowRect &area)
{
    // In 64 bits: the rectangles' extents may use the whole 32-bit range.
    const std::int64_t x = keptStart(w.left, std::int64_t { w.right } - w.left, area.left, area.right);
    const std::int64_t y = keptStart(w.top, std::int64_t { w.bottom } - w.top, area.top, area.bottom);
    return { static_cast<std::int32_t>(x), static_cast<std::int32_t>(y) };
}

namespace {

int widthOf(const WindowRect &r)
{
    return r.right - r.left;
}
int heightOf(const WindowRect &r)
{
    return r.bottom - r.top;
}

} // namespace

WindowRect placeBeside(const WindowRect &main, const WindowRect &area, FrameSize wanted, FrameSize least)
{
    const int roomRight = std::max(0, area.right - main.right);
    const int roomLeft = std::max(0, main.left - area.left);
    const bool right = roomRight >= roomLeft;
    const int room = right ? roomRight : roomLeft;
    const int width = std::min(std::max(std::min(wanted.width, room), least.width), widthOf(area));
    const int height = std::min(std::max(wanted.height, least.height), heightOf(area));
    WindowRect frame;
    frame.left = right ? std::max(main.right, area.left) : main.left - width;
    frame.top = main.top;
    frame.right = frame.left + width;
    frame.bottom = frame.top + height;
    const WindowPos kept = KeptWithin(frame, area);
    return { kept.x, kept.y, kept.x + width, kept.y + height };
}

bool liesWithinOne(const WindowRect &frame, const std::vector<WindowRect> &areas)
{
    return std::any_of(areas.begin(), areas.end(), [&](const WindowRect &a) {
        return frame.left >= a.left && frame.top >= a.top && frame.right <= a.right && frame.bottom <= a.bottom;
    });
}

} // namespace forms
