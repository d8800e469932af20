// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/clsOnTop.h"

#include "platform/Stacking.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>

namespace {

// The window with this native id. Only windows that already have a native window are looked
// at: asking any other for its id would create one.
QWindow *windowOf(WId id)
{
    if (id == 0)
        return nullptr;
    for (QWindow *window : QGuiApplication::allWindows())
        if (window->handle() && window->winId() == id)
            return window;
    return nullptr;
}

void setOnTop(WId id, bool on)
{
    QWindow *window = windowOf(id);
    if (!window)
        return;
    platform::setStaysOnTop(window, on);
    // The widget keeps its own copy of the flags and hands it back to the window whenever it
    // is shown again; without this a later show() would drop the hint.
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->windowHandle() == window) {
            widget->overrideWindowFlags(on ? widget->windowFlags() | Qt::WindowStaysOnTopHint
                                           : widget->windowFlags() & ~Qt::WindowStaysOnTopHint);
            break;
        }
    }
}

} // namespace

void clsOnTop::MakeNormal(WId hWnd) const
{
    setOnTop(hWnd, false);
}

void clsOnTop::MakeTopMost(WId hWnd) const
{
    setOnTop(hWnd, true);
}
