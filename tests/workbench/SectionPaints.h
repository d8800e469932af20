// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// What a widget repaints: the regions of its paint events, gathered by an event filter.

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QRegion>
#include <QWidget>

class PaintWatch final : public QObject {
public:
    explicit PaintWatch(QWidget &widget) : m_widget(widget) { widget.installEventFilter(this); }
    ~PaintWatch() override { m_widget.removeEventFilter(this); }

    // The paints pending are done; what they covered since the last call.
    QRegion painted()
    {
        QApplication::processEvents();
        const QRegion region = m_region;
        m_region = QRegion();
        return region;
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_widget && event->type() == QEvent::Paint) {
            m_region += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }

private:
    QWidget &m_widget;
    QRegion m_region;
};
