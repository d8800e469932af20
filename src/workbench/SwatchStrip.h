// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "palette/ScreenCurve.h"

#include <QString>
#include <QWidget>
#include <optional>
#include <vector>

namespace workbench {

// What the workbench says of a colour under the screen curve it reads colours through: exact,
// or the nearest exact colour and how far off it is.
QString exactnessSentence(ColorValue color, const palette::ScreenCurve &curve);
// A colour's SNES word under a curve, as the workbench writes every word: "$7FFF".
QString wordText(ColorValue color, const palette::ScreenCurve &curve);
// The word under a curve, its ROM bytes and the colour: "$7FFF (bytes FF 7F, #FFFFFF)".
QString wordAndColorText(ColorValue color, const palette::ScreenCurve &curve);
// "bit replication", "gamma ramp", or "the curve of FILE".
QString curveName(const palette::ScreenCurve &curve);

// The row as 16 slots in order, each filled one showing its colour, its index, its SNES colour
// text and whether it is exact; empty slots show the room left. The slots stand in one line of
// 16 where the width allows, else in two lines of 8. A click on a swatch, and a drag of one onto another place, are
// reported, and so are the keys that move through it; the strip changes nothing itself.
class SwatchStrip final : public QWidget {
    Q_OBJECT
public:
    explicit SwatchStrip(QWidget *parent = nullptr);

    struct Swatch {
        ColorValue color;
        QString word; // the SNES colour text of its word under the curve
        QString mark; // "exact" under the curve, or "off N" (N the largest channel difference)
        bool duplicate; // a neighbour has the same word
    };
    void setColors(const std::vector<ColorValue> &colors, const palette::ScreenCurve &curve);
    const std::vector<Swatch> &swatches() const { return m_swatches; }
    // The chosen swatches, drawn outlined: the last one clicked and the other end of a blend.
    void setChosen(std::optional<int> first, std::optional<int> second);

    // Slot places in the strip's pixels.
    QRect slotRect(int index) const;
    // The filled swatch under a point, or nothing.
    std::optional<int> swatchAt(QPoint at) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

signals:
    void clicked(int index, Qt::KeyboardModifiers modifiers);
    // A swatch dragged from one place of the row to another (both indexes of the row).
    void moveRequested(int from, int to);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The arrow keys, Home and End choose a swatch as a click does (with Shift, the other end
    // of a blend), reported as a click.
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    int columns(int width) const;
    // The place a dragged swatch would go to for a point: the slot under it, limited to the row.
    int dropIndexAt(QPoint at) const;

    std::vector<Swatch> m_swatches;
    std::optional<palette::ScreenCurve> m_curve; // the one the swatches were read through
    std::optional<int> m_first;
    std::optional<int> m_second;
    std::optional<int> m_pressed;
    QPoint m_pressAt;
    std::optional<int> m_dropAt;
};

} // namespace workbench
