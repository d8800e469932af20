// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <cstdint>

namespace modColorDialog {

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

} // namespace modColorDialog
