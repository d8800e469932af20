// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/WordGrid.h"

#include "color/WordText.h"
#include "forms/SystemColors.h"

#include <QFontDatabase>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <algorithm>

namespace workbench {

using forms::qColor;

namespace {

constexpr int LeastCell = 18;
constexpr int WantedCell = 24;
constexpr int LabelGap = 6;

// Black or white, whichever stands out on `c`.
QColor contrasting(ColorValue c)
{
    const int luma = 299 * (c & 0xFF) + 587 * ((c >> 8) & 0xFF) + 114 * ((c >> 16) & 0xFF);
    return luma > 128'000 ? Qt::black : Qt::white;
}

QFont labelFont(const QFont &base)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSizeF(base.pointSizeF() > 0 ? base.pointSizeF() * 0.9 : f.pointSizeF());
    return f;
}

} // namespace

WordGrid::WordGrid(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void WordGrid::show(std::size_t start, const CellArray &cells, std::optional<int> selected)
{
    m_start = start;
    m_cells = cells;
    m_selected = selected;
    update();
}

int WordGrid::labelWidth() const
{
    return QFontMetrics(labelFont(font())).horizontalAdvance(QStringLiteral("0x000000")) + LabelGap;
}

QSize WordGrid::cellSize() const
{
    const int w = std::max(LeastCell, (width() - labelWidth()) / Columns);
    const int h = std::max(LeastCell, std::min(w, height() / Lines));
    return { w, h };
}

QRect WordGrid::cellRect(int index) const
{
    const QSize c = cellSize();
    return { labelWidth() + (index % Columns) * c.width(), (index / Columns) * c.height(), c.width(), c.height() };
}

std::optional<int> WordGrid::cellAt(QPoint at) const
{
    const QSize c = cellSize();
    if (at.x() < labelWidth() || at.y() < 0)
        return std::nullopt;
    const int column = (at.x() - labelWidth()) / c.width();
    const int line = at.y() / c.height();
    if (column >= Columns || line >= Lines)
        return std::nullopt;
    return line * Columns + column;
}

QSize WordGrid::sizeHint() const
{
    return { labelWidth() + Columns * WantedCell, Lines * WantedCell };
}

QSize WordGrid::minimumSizeHint() const
{
    return { labelWidth() + Columns * LeastCell, Lines * LeastCell };
}

void WordGrid::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QPalette &pal = palette();
    p.setFont(labelFont(font()));
    for (int line = 0; line < Lines; ++line) {
        const QRect first = cellRect(line * Columns);
        p.setPen(pal.color(QPalette::WindowText));
        p.drawText(QRect(0, first.top(), labelWidth() - LabelGap, first.height()), Qt::AlignRight | Qt::AlignVCenter,
            QString::fromStdString(rom::offsetText(m_start + 2 * static_cast<std::size_t>(line * Columns))));
    }
    for (int i = 0; i < Cells; ++i) {
        const Cell &c = m_cells[static_cast<std::size_t>(i)];
        const QRect r = cellRect(i).adjusted(0, 0, -1, -1);
        if (!c.word) {
            p.fillRect(r, pal.color(QPalette::Window));
            continue;
        }
        p.fillRect(r, qColor(c.color));
        if (c.matched) {
            // A corner mark in the colour that stands out on the swatch.
            const QColor mark = contrasting(c.color);
            const int s = std::max(5, r.width() / 3);
            const QPoint corner = r.topRight();
            p.setPen(Qt::NoPen);
            p.setBrush(mark);
            p.drawPolygon(QPolygon({ corner, corner - QPoint(s, 0), corner + QPoint(0, s) }));
        }
    }
    // Lines between the cells, so that neighbours of one colour still read as two words.
    p.setPen(pal.color(QPalette::Mid));
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < Cells; ++i)
        if (m_cells[static_cast<std::size_t>(i)].word)
            p.drawRect(cellRect(i).adjusted(0, 0, -1, -1));
    if (m_selected) {
        const QRect r = cellRect(*m_selected).adjusted(0, 0, -1, -1);
        p.setPen(QPen(Qt::black, 3));
        p.drawRect(r.adjusted(1, 1, -1, -1));
        p.setPen(QPen(Qt::white, 1));
        p.drawRect(r.adjusted(1, 1, -1, -1));
        if (hasFocus()) {
            p.setPen(QPen(pal.color(QPalette::Highlight), 2));
            p.drawRect(r.adjusted(-1, -1, 1, 1));
        }
    }
}

void WordGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const std::optional<int> i = cellAt(event->position().toPoint()); i && m_cells[*i].word)
        emit clicked(*i);
}

void WordGrid::keyPressEvent(QKeyEvent *event)
{
    if (event->modifiers() & ~(Qt::KeypadModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int at = m_selected.value_or(0);
    long long words = 0;
    switch (event->key()) {
    case Qt::Key_Left:
        words = -1;
        break;
    case Qt::Key_Right:
        words = 1;
        break;
    case Qt::Key_Up:
        words = -Columns;
        break;
    case Qt::Key_Down:
        words = Columns;
        break;
    case Qt::Key_Home:
        words = -(at % Columns);
        break;
    case Qt::Key_End:
        words = Columns - 1 - at % Columns;
        break;
    case Qt::Key_PageUp:
        words = -Cells;
        break;
    case Qt::Key_PageDown:
        words = Cells;
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    emit moveRequested(words);
}

bool WordGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<int> i = cellAt(help->pos());
        if (i && m_cells[static_cast<std::size_t>(*i)].word) {
            const Cell &c = m_cells[static_cast<std::size_t>(*i)];
            QToolTip::showText(help->globalPos(),
                QStringLiteral("Color %1 of line %2 at %3: %4 (bytes %5), %6%7")
                    .arg(*i % Columns)
                    .arg(*i / Columns)
                    .arg(QString::fromStdString(rom::offsetText(m_start + 2 * static_cast<std::size_t>(*i))),
                        QString::fromStdString(rom::wordText(*c.word)),
                        QString::fromStdString(rom::wordBytesText(*c.word)),
                        QString::fromStdString(rom::colorText(c.color)),
                        c.matched ? QStringLiteral(", found by the search") : QString()),
                this, cellRect(*i));
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update();
    return QWidget::event(event);
}

} // namespace workbench
