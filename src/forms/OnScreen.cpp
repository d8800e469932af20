// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/OnScreen.h"

#include "forms/Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>

namespace forms {

namespace {

// Between two checks of a frame that the window manager may still be growing, in milliseconds.
constexpr int CheckInterval = 30;

void moveWithin(QWidget *window, const QRect &area)
{
    const QRect f = window->frameGeometry();
    const forms::WindowPos kept = forms::KeptWithin({ f.x(), f.y(), f.x() + f.width(), f.y() + f.height() },
        { area.x(), area.y(), area.x() + area.width(), area.y() + area.height() });
    // For a window, move() places the frame's top-left corner; the size is kept.
    if (QPoint(kept.x, kept.y) != f.topLeft())
        window->move(kept.x, kept.y);
}

QRect areaAround(const QWidget *window)
{
    const QScreen *screen = QGuiApplication::screenAt(window->frameGeometry().center());
    if (!screen)
        screen = window->screen();
    return screen ? screen->availableGeometry() : QRect();
}

class KeepOnScreen final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Show) {
            auto *window = static_cast<QWidget *>(watched);
            // Once the toolkit has placed it over its owner.
            QTimer::singleShot(0, window, [window] {
                if (const QRect area = areaAround(window); !area.isEmpty())
                    keepWithin(window, area);
            });
        }
        return false;
    }
};

} // namespace

void keepWithin(QWidget *window, const QRect &area, int checks)
{
    moveWithin(window, area);
    if (checks <= 0)
        return;
    QTimer::singleShot(CheckInterval, window, [window, area, checks] { keepWithin(window, area, checks - 1); });
}

void keepOnScreen(QWidget *dialog)
{
    dialog->installEventFilter(new KeepOnScreen(dialog));
}

} // namespace forms
