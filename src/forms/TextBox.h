// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "forms/GlyphTable.h"
#include "forms/PanelLook.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>
#include <optional>
#include <vector>

class QStyleOptionFrame;

namespace forms {

// A one-line text box with the semantics the window's handlers rely on:
// - assignText() raises Change synchronously, before it returns, and only when the text
//   changes; after such a change the caret stands at 0 with nothing selected (Change sees
//   the caret there already); assigning the text the box holds changes nothing at all;
// - a MaxLength cuts assigned text too, and Change sees the cut text;
// - every user edit raises Change; GotFocus follows the focus, after the press that gave it;
// - Ctrl shortcuts of the window's menus win over the box's own keys (Ctrl+A among them).
//
// It looks exactly as the stock line edit, but costs less to repaint, which the eyedropper
// does for up to five boxes at every tick. Inside a parent it is opaque: it paints what lies
// beneath it (the parent's background and the siblings below it, taken once and again after a
// move, a resize, a change of palette, style or window activation, or a change of focus of a
// box below that it overlaps) so that nothing beneath is painted again.
// Without the focus, its frame and background come from a look learnt once from the style for
// every background colour (PanelLook) instead of being drawn. An assignment while the box has
// neither the focus nor a selection keeps the text in the box alone, laid out once, and the box
// draws it itself as the stock line edit would; the line edit takes the text (caret and all)
// when anything needs it: the focus, a key, a press, a drop, a selection, or a call below.
class TextBox final : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void assignText(const QString &text);

    // The line edit's own, with a text the box keeps by itself.
    QString text() const { return m_kept ? m_keptText : QLineEdit::text(); }
    QString displayText() const { return m_kept ? m_keptText : QLineEdit::displayText(); }
    int cursorPosition() const { return m_kept ? m_keptCaret : QLineEdit::cursorPosition(); }
    void setCursorPosition(int position);
    bool hasSelectedText() const { return !m_kept && QLineEdit::hasSelectedText(); }
    QString selectedText() const { return m_kept ? QString() : QLineEdit::selectedText(); }
    int selectionStart() const { return m_kept ? -1 : QLineEdit::selectionStart(); }
    void setText(const QString &text);
    void setSelection(int start, int length);
    void selectAll();
    void deselect();
    void setMaxLength(int length);
    void insert(const QString &text);
    void clear();
    void cut();
    void paste();
    void undo();
    void redo();

    int SelStart() const;
    void setSelStart(int position);
    int SelLength() const;
    void setSelLength(int length);

    ColorValue BackColor() const { return m_backColor; }
    void setBackColor(ColorValue color);
    ColorValue ForeColor() const { return m_foreColor; }
    void setForeColor(ColorValue color);

    // BackColor as the box shows it (system-colour references resolved).
    QColor backgroundColour() const { return m_base; }
    // Draws the frame of `option` and a background of `base` with `painter` without the style,
    // when it can do so exactly; false leaves them to `style`.
    bool drawPanel(const QStyleOptionFrame &option, const QColor &base, QPainter &painter, const QStyle &style);

signals:
    void Change();
    void GotFocus();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    bool mayKeepText(const QString &newText) const;
    // Gives the line edit the text the box keeps.
    void handOver();
    // Onto `onto`, or a painter of the box's own for its paint event.
    bool paintKeptText(QPainter *onto);
    void takeBeneathIfOld();
    void applyColors();
    void takeBeneath();
    void forgetBeneath();
    void forgetBeneathAbove();

    bool m_assigning = false;
    bool m_handingOver = false;
    // The text assigned while the line edit holds an older one; no selection then.
    bool m_kept = false;
    QString m_keptText;
    int m_keptCaret = 0;
    // m_keptText laid out as the line edit lays out its text, or placed from the glyph table
    // where the font allows, and the height the line edit gives the line.
    QTextLayout m_keptLayout;
    QGlyphRun m_keptRun;
    bool m_keptPlaced = false;
    bool m_keptLaidOut = false;
    qreal m_keptWidth = 0;
    qreal m_keptAscent = 0;
    int m_keptHeight = 0;
    // The line edit's panel option, contents rectangle and font ascent for painting the kept
    // text, taken again after any event but a paint: a change of state, palette, font, style,
    // geometry or focus always comes to the box as an event.
    QStyleOptionFrame m_keptPanel;
    QRect m_keptContents;
    int m_keptFontAscent = 0;
    bool m_keptPanelValid = false;
    // The glyphs of the box's font, made when first needed and forgotten when the font changes.
    std::optional<GlyphTable> m_glyphs;
    bool m_colorsApplied = false;
    bool m_applyingColors = false;
    // What the parent shows beneath the box, in device pixels.
    QImage m_beneath;
    // The panel the style drew last, kept for a box whose background does not change.
    struct DrawnPanel {
        QStyle::State state;
        QRgb background = 0;
        QImage image;
    } m_drawn;
    // Looks learnt for the states the box has been drawn in (focus aside: active window or
    // not, enabled or not).
    std::vector<std::pair<QStyle::State, PanelLook>> m_looks;
    ColorValue m_backColor = static_cast<ColorValue>(0x80000005);
    QColor m_base;
    ColorValue m_foreColor = static_cast<ColorValue>(0x80000008);
};

// The multi-line, editable text box of the help panel; DblClick after the toolkit's own
// handling (which selects the word under the pointer).
class MultiLineTextBox final : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget *parent = nullptr);

signals:
    void DblClick();

protected:
    bool event(QEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};

// True when the key event is the shortcut of one of the window's menu actions.
bool isWindowShortcut(const QWidget *widget, const QEvent *event);

} // namespace forms
