// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/GlyphTable.h"

#include <QFontMetrics>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <algorithm>

namespace forms {

GlyphTable::GlyphTable(const QFont &font)
{
    if (!(font.styleStrategy() & QFont::PreferNoShaping))
        return;
    QString all;
    for (int i = 0; i < Count; ++i)
        all += QChar(static_cast<char16_t>(First + i));
    // As the text boxes lay out their text.
    QTextLayout layout(all, font);
    QTextOption option = layout.textOption();
    option.setTextDirection(Qt::LeftToRight);
    option.setFlags(QTextOption::IncludeTrailingSpaces);
    layout.setTextOption(option);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (!line.isValid() || runs.size() != 1)
        return;
    const QGlyphRun &run = runs.front();
    const QList<quint32> glyphs = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    if (glyphs.size() != Count || positions.size() != Count || !run.rawFont().isValid())
        return;
    // A line edit's line is as high as the font's, or as its text's glyphs where they reach
    // further: for every text of these characters the font's, if for all of them together.
    const QFontMetrics metrics(font);
    if (metrics.boundingRect(all).height() > metrics.height())
        return;
    for (int i = 0; i < Count; ++i) {
        if (glyphs[i] == 0 || positions[i].y() != positions[0].y())
            return;
        m_glyph[i] = glyphs[i];
        m_advance[i] = (i + 1 < Count ? positions[i + 1].x() : line.naturalTextWidth()) - positions[i].x();
    }
    m_rawFont = run.rawFont();
    m_baseline = positions[0].y();
    m_ascent = line.ascent();
    m_lineHeight = metrics.height();
    m_usable = true;
}

bool GlyphTable::place(const QString &text, QGlyphRun &run, qreal &width) const
{
    if (!m_usable)
        return false;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    glyphs.reserve(text.size());
    positions.reserve(text.size());
    // The advances are whole 64ths of a pixel, as the layout keeps them: the sums are exact.
    qreal x = 0;
    for (const QChar c : text) {
        const int i = c.unicode() - First;
        if (i < 0 || i >= Count)
            return false;
        glyphs.push_back(m_glyph[static_cast<std::size_t>(i)]);
        positions.push_back(QPointF(x, m_baseline));
        x += m_advance[static_cast<std::size_t>(i)];
    }
    run = QGlyphRun();
    run.setRawFont(m_rawFont);
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    width = x;
    return true;
}

bool GlyphLayout::place(const QLineEdit &box, const QRect &contents)
{
    const QString text = box.text();
    if (box.hasFocus() || box.hasSelectedText() || box.displayText() != text
        || (text.isEmpty() && !box.placeholderText().isEmpty()) || box.layoutDirection() != Qt::LeftToRight)
        return false;
    if (text != m_placedText || m_placedText.isNull()) {
        if (!m_table)
            m_table.emplace(box.font());
        m_placedText = text.isNull() ? QStringLiteral("") : text;
        m_placed = m_table->place(text, m_run, m_width);
    }
    if (!m_placed)
        return false;
    // The line edit's line inside its margins, and where it puts the text on it.
    constexpr int verticalMargin = 1;
    constexpr int horizontalMargin = 2;
    const QRect r = contents.marginsRemoved(box.textMargins());
    const int height = m_table->lineHeight();
    const Qt::Alignment va = QStyle::visualAlignment(box.layoutDirection(), box.alignment());
    int top = r.y() + (r.height() - height + 1) / 2;
    if (va & Qt::AlignBottom)
        top = r.y() + r.height() - height - verticalMargin;
    else if (va & Qt::AlignTop)
        top = r.y() + verticalMargin;
    const QRect line(r.x() + horizontalMargin, top, r.width() - 2 * horizontalMargin, height);
    const int widthUsed = qRound(m_width) + 1;
    if (widthUsed > line.width())
        return false; // scrolled to the caret: the line edit's business
    int scroll = 0;
    if (va & Qt::AlignRight)
        scroll = widthUsed - line.width() + 1;
    else if (va & Qt::AlignHCenter)
        scroll = (widthUsed - line.width()) / 2;
    m_at = line.topLeft() - QPoint(scroll, qRound(m_table->ascent()) - box.fontMetrics().ascent());
    m_clip = r;
    return true;
}

void GlyphLayout::draw(QPainter &painter, const QColor &colour) const
{
    painter.save();
    painter.setClipRect(m_clip);
    painter.setPen(colour);
    painter.drawGlyphRun(m_at, m_run);
    painter.restore();
}

} // namespace forms
