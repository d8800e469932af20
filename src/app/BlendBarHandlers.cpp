// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The blend bar: the fifteen cells between the two anchors, their click handlers, and the bump
// frames the window paints around the anchors and the column of cells.
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "pickers/BlendColor.h"
#include "pickers/EdgePainter.h"

#include <QEvent>
#include <QPainter>
#include <functional>

namespace {

// Runs a paint callback on a widget's own paint events, after the widget's background has been
// filled and before the widget's paintEvent; children are painted over it afterwards.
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

void frmColorRef::wireBlendBar()
{
    for (int i = 0; i < static_cast<int>(picAnchor.size()); ++i)
        connect(picAnchor[i], &forms::PictureBox::Click, this, [this, i] { picAnchor_Click(i); });
    for (int i = 0; i < static_cast<int>(lblBlend.size()); ++i)
        connect(lblBlend[i], &forms::Label::Click, this, [this, i] { lblBlend_Click(i); });
    new PaintHook(clientArea(), [this](QPainter &painter) { Form_Paint(painter); });
}

void frmColorRef::Fill_BlendBar()
{
    const ColorValue from = picAnchor[0]->BackColor();
    const ColorValue to = picAnchor[1]->BackColor();
    for (int i = 0; i < static_cast<int>(lblBlend.size()); ++i) {
        // Cell i stands for the weight (i + 1) / 16 toward the lower anchor.
        const float t = static_cast<float>(i + 1) / 16.0F;
        lblBlend[i]->setBackColor(modHSL::BlendColor(from, to, t));
    }
}

// The anchor takes the current colour; the current colour itself is unchanged, so the readouts
// are not refreshed.
void frmColorRef::picAnchor_Click(int Index)
{
    picAnchor[Index]->setBackColor(currentColor());
    Fill_BlendBar();
}

void frmColorRef::lblBlend_Click(int Index)
{
    setCurrentColor(lblBlend[Index]->BackColor());
    Update_Readouts();
}

void frmColorRef::Form_Paint(QPainter &painter)
{
    using namespace modEdges;
    using modMisc::NearestInt32;
    const QPalette &palette = clientArea()->palette();

    // The column frame, from the top-left corner of cell 0 to the bottom-right corner of cell 14,
    // both grown by 2 pixels. With the cells' design places it lies beyond the client area.
    const forms::Label *first = lblBlend[0];
    const forms::Label *last = lblBlend[14];
    const EdgeRect column { NearestInt32(leftOf(first) - 2.0F), NearestInt32(topOf(first) - 2.0F),
        NearestInt32(widthOf(last) + leftOf(last) + 2.0F), NearestInt32(heightOf(last) + topOf(last) + 2.0F) };
    DrawEdge(painter, column, EDGE_BUMP, BF_RECT, palette);

    // Each anchor's frame fills the 2-pixel margin around it.
    for (const forms::PictureBox *anchor : picAnchor) {
        EdgeRect r = InflateRect({ 0, 0, anchor->width(), anchor->height() }, 2, 2);
        r.top = NearestInt32(topOf(anchor) + static_cast<float>(r.top));
        r.left = NearestInt32(leftOf(anchor) + static_cast<float>(r.left));
        r.bottom = NearestInt32(topOf(anchor) + static_cast<float>(r.bottom));
        r.right = NearestInt32(leftOf(anchor) + static_cast<float>(r.right));
        DrawEdge(painter, r, EDGE_BUMP, BF_RECT, palette);
    }
}
