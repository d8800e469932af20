// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "pickers/EdgePainter.h"

#include <QPainter>

namespace modEdges {

namespace {

// One ring one pixel wide along the inside of [left, right) x [top, bottom).
void drawRing(QPainter &painter, const EdgeRect &r, const QColor &topLeft, const QColor &bottomRight, unsigned flags)
{
    if (r.right - r.left < 1 || r.bottom - r.top < 1)
        return;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // Whole pixels: fillRect with integer rectangles never blends or anti-aliases.
    if (flags & BF_TOP)
        painter.fillRect(r.left, r.top, width - 1, 1, topLeft);
    if (flags & BF_LEFT)
        painter.fillRect(r.left, r.top, 1, height - 1, topLeft);
    if (flags & BF_BOTTOM)
        painter.fillRect(r.left, r.bottom - 1, width, 1, bottomRight);
    if (flags & BF_RIGHT)
        painter.fillRect(r.right - 1, r.top, 1, height, bottomRight);
}

} // namespace

EdgeRect InflateRect(EdgeRect rect, std::int32_t dx, std::int32_t dy)
{
    return { rect.left - dx, rect.top - dy, rect.right + dx, rect.bottom + dy };
}

void DrawEdge(QPainter &painter, const EdgeRect &rect, unsigned edge, unsigned flags, const QPalette &palette)
{
    const QColor light = palette.color(QPalette::Light);
    const QColor shadow = palette.color(QPalette::Shadow);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (edge & BDR_RAISEDOUTER)
        drawRing(painter, rect, light, shadow, flags);
    else if (edge & BDR_SUNKENOUTER)
        drawRing(painter, rect, shadow, light, flags);
    const EdgeRect inner = InflateRect(rect, -1, -1);
    if (edge & BDR_RAISEDINNER)
        drawRing(painter, inner, light, shadow, flags);
    else if (edge & BDR_SUNKENINNER)
        drawRing(painter, inner, shadow, light, flags);
    painter.restore();
}

} // namespace modEdges
