// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/GlyphTable.h"

#include <QFontMetrics>
#include <QTextLayout>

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

} // namespace forms
