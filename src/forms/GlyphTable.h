// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QRect>
#include <QString>
#include <array>
#include <optional>

class QLineEdit;
class QPainter;

namespace forms {

// The glyphs of the printable ASCII characters (U+0020 to U+007E) in a font that lays out its
// text without shaping, taken from one layout of all of them: in such a font a character's
// glyph and advance do not depend on its neighbours, so a text of these characters is placed,
// left to right, by adding up the advances, exactly where a layout of the text would place it,
// without laying it out.
class GlyphTable {
public:
    GlyphTable() = default;
    // Usable only where `font` asks for no shaping, has a glyph of its own for every one of the
    // characters (no fallback font), and no glyph reaches beyond the font's line height.
    explicit GlyphTable(const QFont &font);

    bool usable() const { return m_usable; }
    // The glyphs of `text` placed from (0, 0) as a left-to-right layout places them, and
    // their natural width; false where a character is not in the table.
    bool place(const QString &text, QGlyphRun &run, qreal &width) const;
    // The line's ascent, and the height that a line edit gives any text of these characters.
    qreal ascent() const { return m_ascent; }
    int lineHeight() const { return m_lineHeight; }

private:
    static constexpr char16_t First = 0x20;
    static constexpr int Count = 0x7F - First;
    bool m_usable = false;
    QRawFont m_rawFont;
    std::array<quint32, Count> m_glyph {};
    std::array<qreal, Count> m_advance {};
    qreal m_baseline = 0;
    qreal m_ascent = 0;
    int m_lineHeight = 0;
};

// A line edit's text drawn as the line edit draws it, from a glyph table instead of a layout of
// the text: for a box without the focus and without a selection that shows its own text (no
// echo mode, mask or placeholder) in printable ASCII, left to right, narrower than its line, in
// a font the table takes. Anything else is left to the line edit.
class GlyphLayout {
public:
    // Places `box`'s text inside `contents` (the style's contents rectangle of the box); false
    // where this does not apply.
    bool place(const QLineEdit &box, const QRect &contents);
    // Draws the text placed last in `colour`.
    void draw(QPainter &painter, const QColor &colour) const;
    // The font changed: the table is made again when next needed.
    void forgetFont() { m_table.reset(), m_placedText.clear(); }

private:
    std::optional<GlyphTable> m_table;
    QString m_placedText;
    QGlyphRun m_run;
    qreal m_width = 0;
    bool m_placed = false;
    QPoint m_at;
    QRect m_clip;
};

} // namespace forms
