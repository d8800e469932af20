// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <cstdint>
#include <vector>

// Where windows stand: a dialog centred over its owner, a window kept within a screen's
// available area, a window placed beside another. Rectangles are in screen pixels, right and
// bottom just past the last pixel. Pure arithmetic, for every window and its tests alike.

namespace forms {

// A window rectangle in screen pixels, frame included; right and bottom lie just past it.
struct WindowRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    friend bool operator==(const WindowRect &, const WindowRect &) = default;
};

struct WindowPos {
    std::int32_t x = 0;
    std::int32_t y = 0;
    friend bool operator==(const WindowPos &, const WindowPos &) = default;
};

// Where a window d goes to stand centred over owner o: x = NearestInt32((o width) / 2 + o.left
// - (d width) / 2), y likewise; the halves are exact in double, so only the final rounding
// (a half to the even neighbour) is inexact. OverflowError beyond the 32-bit range.
WindowPos CentredOver(const WindowRect &owner, const WindowRect &dialog);

// Where `window` goes to lie within `area`, moved only as far as needed: its top-left corner
// unchanged when it lies inside already. A window larger than the area keeps its left or top
// edge on the area's, so that its title bar and its first controls stay reachable.
WindowPos KeptWithin(const WindowRect &window, const WindowRect &area);

struct FrameSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const FrameSize &, const FrameSize &) = default;
};

// The frame for a window that wants `wanted` (and needs at least `least`) beside `main`, in
// `area`: on the side with more room (the right one on a tie), as wide as wanted where that
// side has the room, else as wide as the room or `least`; its top level with the main window's
// where it fits, and always inside the area. Without room for `least` on either side, it stands
// at the area's edge on the roomier side and covers as little of the main window as it can.
WindowRect placeBeside(const WindowRect &main, const WindowRect &area, FrameSize wanted, FrameSize least);

// Whether `frame` lies wholly inside one of `areas`.
bool liesWithinOne(const WindowRect &frame, const std::vector<WindowRect> &areas);

} // namespace forms
