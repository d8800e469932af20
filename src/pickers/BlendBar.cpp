// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "pickers/BlendBar.h"

#include "forms/Controls.h"
#include "pickers/BlendColor.h"
#include "pickers/EdgePainter.h"

#include <QEvent>
#include <QPainter>

namespace pickers {

namespace {

class PaintHook final : public QObject {
public:
    PaintHook(QWidget *target, std::function<void(QPainter &)> paint)
        : QObject(target), m_target(target), m_paint(std::move(paint))
    {
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_target && event->type() == QEvent::Paint) {
            QPainter painter(m_target);
            m_paint(painter);
        }
        return false;
    }

private:
    QWidget *m_target;
    std::function<void(QPainter &)> m_paint;
};

// The control's place in the window's pixels, as the single-precision reals of the design.
float leftOf(const QWidget *w)
{
    return static_cast<float>(w->x());
}
float topOf(const QWidget *w)
{
    return static_cast<float>(w->y());
}
float widthOf(const QWidget *w)
{
    return static_cast<float>(w->width());
}
float heightOf(const QWidget *w)
{
    return static_cast<float>(w->height());
}

} // namespace

void paintUnderChildren(QWidget *target, std::function<void(QPainter &)> paint)
{
    new PaintHook(target, std::move(paint));
}

void fillBlendCells(const BlendAnchors &anchors, const BlendCells &cells)
{
    const ColorValue from = anchors[0]->BackColor();
    const ColorValue to = anchors[1]->BackColor();
    for (int i = 0; i < static_cast<int>(cells.size()); ++i) {
        const float t = static_cast<float>(i + 1) / 16.0F;
        cells[i]->setBackColor(modHSL::BlendColor(from, to, t));
    }
}

void paintBlendFrames(QPainter &painter, const QPalette &palette, const BlendAnchors &anchors, const BlendCells &cells)
{
    using namespace modEdges;
    using modMisc::NearestInt32;

    // The column frame, from the top-left corner of cell 0 to the bottom-right corner of cell 14,
    // both grown by 2 pixels. With the cells' design places it lies beyond the client area.
    const forms::Label *first = cells[0];
    const forms::Label *last = cells[14];
    const EdgeRect column { NearestInt32(leftOf(first) - 2.0F), NearestInt32(topOf(first) - 2.0F),
        NearestInt32(widthOf(last) + leftOf(last) + 2.0F), NearestInt32(heightOf(last) + topOf(last) + 2.0F) };
    DrawEdge(painter, column, EDGE_BUMP, BF_RECT, palette);

    // Each anchor's frame fills the 2-pixel margin around it.
    for (const forms::PictureBox *anchor : anchors) {
        EdgeRect r = InflateRect({ 0, 0, anchor->width(), anchor->height() }, 2, 2);
        r.top = NearestInt32(topOf(anchor) + static_cast<float>(r.top));
        r.left = NearestInt32(leftOf(anchor) + static_cast<float>(r.left));
        r.bottom = NearestInt32(topOf(anchor) + static_cast<float>(r.bottom));
        r.right = NearestInt32(leftOf(anchor) + static_cast<float>(r.right));
        DrawEdge(painter, r, EDGE_BUMP, BF_RECT, palette);
    }
}

} // namespace pickers
