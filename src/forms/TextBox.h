// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"
#include "forms/GlyphTable.h"
#include "forms/PanelLook.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace forms {

// A one-line text box with the semantics the window's handlers rely on:
// - assignText() raises Change synchronously, before it returns, and only when the text
//   changes; after such a change the caret stands at 0 with nothing selected (Change sees
//   the caret there already); assigning the text the box holds changes nothing at all;
// - a MaxLength cuts assigned text too, and Change sees the cut text;
// - every user edit raises Change; GotFocus follows the focus, after the press that gave it;
// - Ctrl shortcuts of the window's menus win over the box's own keys (Ctrl+A among them).
//
// The text is the line edit's own at every moment: whatever reads it (a QLineEdit pointer, the
// text property, a screen reader) reads what the box shows. It looks exactly as the stock line
// edit, but costs less to repaint, which the eyedropper does for up to five boxes at every tick:
// inside a parent it is opaque (a BoxBackdrop), so that nothing beneath it is painted again;
// without the focus its frame and background come from a learnt look (PanelLook) instead of
// the style's drawing, and its text from a table of glyphs (GlyphLayout) instead of a layout.
class TextBox final : public QLineEdit {
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    QString Text() const { return text(); }
    void assignText(const QString &text);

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
    void applyColors();
    // The box without the focus, painted here instead of by the line edit; false where only
    // the line edit paints it.
    bool paintWithoutFocus();
    // The box's own pixels changed the picture that the boxes above it keep of what lies
    // beneath them.
    void forgetBeneathAbove();

    bool m_assigning = false;
    bool m_colorsApplied = false;
    bool m_applyingColors = false;
    BoxBackdrop m_backdrop;
    GlyphLayout m_glyphs;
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
