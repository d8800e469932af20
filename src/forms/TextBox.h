// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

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

signals:
    void Change();
    void GotFocus();

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void applyColors();

    bool m_assigning = false;
    bool m_colorsApplied = false;
    ColorValue m_backColor = static_cast<ColorValue>(0x80000005);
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
