// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/TextBox.h"

#include "forms/SystemColors.h"

#include <QAction>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

namespace forms {

bool isWindowShortcut(const QWidget *widget, const QEvent *event)
{
    if (event->type() != QEvent::ShortcutOverride)
        return false;
    const auto *key = static_cast<const QKeyEvent *>(event);
    if (!(key->modifiers() & Qt::ControlModifier))
        return false;
    const QKeySequence pressed(key->keyCombination());
    const QWidget *window = widget->window();
    for (const QAction *action : window->findChildren<QAction *>())
        if (action->isEnabled() && action->shortcut() == pressed)
            return true;
    return false;
}

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    setFrame(true);
    connect(this, &QLineEdit::textChanged, this, [this] {
        // Qt leaves the caret at the end after setText; the boxes expect it at the start
        // before their Change handlers run.
        if (m_assigning)
            setCursorPosition(0);
        emit Change();
    });
}

void TextBox::assignText(const QString &newText)
{
    // A longer text is cut to MaxLength first, so "the same text" compares the cut one.
    const QString cut = newText.left(maxLength());
    if (cut == text())
        return;
    const bool outer = m_assigning;
    m_assigning = true;
    setText(cut);
    m_assigning = outer;
}

int TextBox::SelStart() const
{
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

void TextBox::setSelStart(int position)
{
    deselect();
    setCursorPosition(position);
}

int TextBox::SelLength() const
{
    return static_cast<int>(selectedText().size());
}

void TextBox::setSelLength(int length)
{
    const int start = SelStart();
    if (length <= 0)
        setSelStart(start);
    else
        setSelection(start, length);
}

void TextBox::setBackColor(ColorValue color)
{
    // A palette change restyles the box: skip it when the colour stays (most refreshes).
    if (color == m_backColor && m_colorsApplied)
        return;
    m_backColor = color;
    applyColors();
}

void TextBox::setForeColor(ColorValue color)
{
    if (color == m_foreColor && m_colorsApplied)
        return;
    m_foreColor = color;
    applyColors();
}

void TextBox::applyColors()
{
    // System-colour references resolve against the application's palette, not the box's own.
    const QPalette system;
    QPalette p = palette();
    p.setColor(QPalette::Base, toQColor(m_backColor, system));
    p.setColor(QPalette::Text, toQColor(m_foreColor, system));
    setPalette(p);
    m_colorsApplied = true;
}

void TextBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    // System-colour references follow a change of the application's palette.
    if (event->type() == QEvent::ApplicationPaletteChange)
        applyColors();
}

bool TextBox::event(QEvent *event)
{
    if (isWindowShortcut(this, event)) {
        event->ignore();
        return false;
    }
    return QLineEdit::event(event);
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    // A mouse press that gives the focus places the caret after focusIn; raising GotFocus
    // once the press is handled keeps a select-all made there.
    QTimer::singleShot(0, this, [this] {
        if (hasFocus())
            emit GotFocus();
    });
}

MultiLineTextBox::MultiLineTextBox(QWidget *parent) : QPlainTextEdit(parent)
{
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
}

bool MultiLineTextBox::event(QEvent *event)
{
    if (isWindowShortcut(this, event)) {
        event->ignore();
        return false;
    }
    return QPlainTextEdit::event(event);
}

void MultiLineTextBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    QPlainTextEdit::mouseDoubleClickEvent(event);
    emit DblClick();
}

} // namespace forms
