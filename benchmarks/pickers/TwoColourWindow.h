// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QPainter>
#include <QWidget>

// Another window at the screen's top-left, its left half one colour and its right half
// another, so that a pointer moving between the halves changes every readout.
class TwoColourWindow final : public QWidget {
public:
    TwoColourWindow()
        : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
                               | Qt::WindowDoesNotAcceptFocus)
    {
        setGeometry(0, 0, 200, 100);
    }
    // Device pixels inside each half, at a scale factor of 1.
    static QPoint left(int i) { return {10 + i % 40, 10 + i / 40 % 40}; }
    static QPoint right(int i) { return {110 + i % 40, 10 + i / 40 % 40}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(0, 0, 100, 100, QColor(0x12, 0xC4, 0x56));
        p.fillRect(100, 0, 100, 100, QColor(0xE8, 0x20, 0x9A));
    }
};
