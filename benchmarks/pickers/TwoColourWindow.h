// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QImage>
#include <QPainter>
#include <QWidget>

// Another window at the screen's top-left, its left half one colour and its right half
// another, so that a pointer moving between the halves changes every readout; below them a
// gradient, red across and green down, so that a pointer moving over it finds a new colour
// at every pixel.
class TwoColourWindow final : public QWidget {
public:
    TwoColourWindow()
        : QWidget(nullptr,
            Qt::Window | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint | Qt::WindowDoesNotAcceptFocus)
    {
        setGeometry(0, 0, 256, 356);
    }
    // Device pixels inside each half, at a scale factor of 1.
    static QPoint left(int i) { return { 10 + i % 40, 10 + i / 40 % 40 }; }
    static QPoint right(int i) { return { 110 + i % 40, 10 + i / 40 % 40 }; }
    // The gradient's top-left device pixel, at a scale factor of 1.
    static QPoint gradient() { return { 0, 100 }; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(0, 0, 100, 100, QColor(0x12, 0xC4, 0x56));
        p.fillRect(100, 0, 156, 100, QColor(0xE8, 0x20, 0x9A));
        QImage g(256, 256, QImage::Format_RGB32);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                g.setPixel(x, y, qRgb(x, y, 0x40));
        p.drawImage(gradient(), g);
    }
};
