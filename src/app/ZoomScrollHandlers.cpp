// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The viewer's scroll bars and zoom handlers, over viewer/ZoomScroll.
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/ImageControl.h"
#include "viewer/ZoomMath.h"
#include "viewer/ZoomScroll.h"

#include <QApplication>
#include <QWheelEvent>

void frmColorRef::wireZoomScroll()
{
    connect(HScroll1, &forms::ScrollBar::Change, this, &frmColorRef::HScroll1_Change);
    connect(HScroll1, &forms::ScrollBar::Scroll, this, &frmColorRef::HScroll1_Scroll);
    connect(VScroll1, &forms::ScrollBar::Change, this, &frmColorRef::VScroll1_Change);
    connect(VScroll1, &forms::ScrollBar::Scroll, this, &frmColorRef::VScroll1_Scroll);
    connect(Image1, &forms::ImageControl::MouseDown, this, &frmColorRef::Image1_MouseDown);
    // The wheel over the viewport is handed to the bars (eventFilter).
    picColor->installEventFilter(this);
}

// The wheel over the viewport moves the bars' Values, as a drag of them does, and their change
// handlers move the picture; Shift turns a wheel that has no sideways part sideways. A bar that
// is off (no overhang) stays.
bool frmColorRef::viewportWheel(QEvent *event)
{
    if (event->type() != QEvent::Wheel)
        return false;
    const auto *wheel = static_cast<const QWheelEvent *>(event);
    QPoint delta = wheel->angleDelta();
    if ((wheel->modifiers() & Qt::ShiftModifier) && delta.x() == 0)
        delta = QPoint(delta.y(), 0);
    const QRect area = picColor->drawingArea();
    const auto turn = [](forms::ScrollBar *bar, int by, int extent) {
        if (by == 0 || !bar->isEnabled())
            return;
        bar->setValue16(viewer::wheeledValue(bar->Value(), static_cast<Int16>(bar->minimum()),
            static_cast<Int16>(bar->maximum()), by, QApplication::wheelScrollLines(), static_cast<float>(extent)));
    };
    turn(HScroll1, delta.x(), area.width());
    turn(VScroll1, delta.y(), area.height());
    return true;
}

void frmColorRef::HScroll1_Change()
{
    HScroll1_Scroll();
}

void frmColorRef::HScroll1_Scroll()
{
    Image1->setLeft(-static_cast<float>(HScroll1->Value()));
}

void frmColorRef::VScroll1_Change()
{
    VScroll1_Scroll();
}

void frmColorRef::VScroll1_Scroll()
{
    Image1->setTop(-static_cast<float>(VScroll1->Value()));
}

viewer::ZoomView frmColorRef::zoomView() const
{
    return { Image1, HScroll1, VScroll1, picColor };
}

void frmColorRef::Set_Scrolls()
{
    viewer::fitScrolls(zoomView());
}

// The zoom handler. X and Y are the press in the viewport's pixels from the picture's corner.
void frmColorRef::Image1_MouseDown(Int16 Button, Int16 Shift, float X, float Y)
{
    Q_UNUSED(Shift);
    if (!viewer::zoomAt(zoomView(), Button, X, Y, TwipsX, TwipsY, ZoomLevel))
        m_services.dialogs->beep();
}
