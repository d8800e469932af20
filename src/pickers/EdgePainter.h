// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QPalette>
#include <cstdint>

class QPainter;

// Raised and sunken frames drawn inside a rectangle, one pixel ring for the outer edge and one
// for the inner edge, in the palette's light and shadow colours.
namespace modEdges {

// A rectangle as left, top, right, bottom in pixels; right and bottom lie just outside it.
struct EdgeRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const EdgeRect &) const = default;
};

// The edges: the outer ring raised or sunken, the inner ring raised or sunken.
inline constexpr unsigned BDR_RAISEDOUTER = 0x1;
inline constexpr unsigned BDR_SUNKENOUTER = 0x2;
inline constexpr unsigned BDR_RAISEDINNER = 0x4;
inline constexpr unsigned BDR_SUNKENINNER = 0x8;
// Raised outside, sunken inside: a ridge standing out of the surface.
inline constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;

// The sides drawn.
inline constexpr unsigned BF_LEFT = 0x1;
inline constexpr unsigned BF_TOP = 0x2;
inline constexpr unsigned BF_RIGHT = 0x4;
inline constexpr unsigned BF_BOTTOM = 0x8;
inline constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;

// The rectangle grown by dx on the left and right and dy on the top and bottom.
EdgeRect InflateRect(EdgeRect rect, std::int32_t dx, std::int32_t dy);

// Draws the edges inside the rectangle: the outer ring on its outermost pixels, the inner ring
// one pixel in. A raised ring is light on the top and left and shadow on the bottom and right
// (which own the bottom-left and top-right corners); a sunken one the other way round. A
// rectangle too small for a ring draws nothing of it.
void DrawEdge(QPainter &painter, const EdgeRect &rect, unsigned edge, unsigned flags, const QPalette &palette);

} // namespace modEdges
