// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <QWidget>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace workbench {

// A stretch of a ROM's colour words as lines of 16, a palette a line, as a palette editor
// shows them: each line's ROM offset beside it, the words found by the last search marked,
// the selected word outlined. Arrow keys move the selection, Home and End to the ends of its
// line, Page Up and Page Down by the whole view; a move past the view's edge is asked for (the
// panel moves the view), and the grid changes nothing itself.
class WordGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int Columns = 16;
    static constexpr int Lines = 8;
    static constexpr int Cells = Columns * Lines;

    struct Cell {
        std::optional<std::uint16_t> word; // none past the ROM's end
        ColorValue color = 0; // as the screen shows the word
        bool matched = false;
    };
    using CellArray = std::array<Cell, Cells>;

    explicit WordGrid(QWidget *parent = nullptr);

    // The words from ROM offset `start`, and the selected one (an index of the view).
    void show(std::size_t start, const CellArray &cells, std::optional<int> selected);
    std::size_t start() const { return m_start; }
    const CellArray &cells() const { return m_cells; }
    std::optional<int> selected() const { return m_selected; }

    // Where a cell stands, in the grid's pixels; the cell under a point.
    QRect cellRect(int index) const;
    std::optional<int> cellAt(QPoint at) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked(int index);
    // The selection asked to move by `words` (negative: back), from a key.
    void moveRequested(long long words);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool event(QEvent *event) override;

private:
    int labelWidth() const;
    QSize cellSize() const;

    std::size_t m_start = 0;
    CellArray m_cells {};
    std::optional<int> m_selected;
};

} // namespace workbench
