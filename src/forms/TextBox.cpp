// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/TextBox.h"

#include "forms/SystemColors.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTimer>

namespace forms {

namespace {

// The application's style, but with a text box's frame and background drawn by the box itself
// when it can.
class PanelStyle final : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    void drawPrimitive(
        PrimitiveElement element, const QStyleOption *option, QPainter *painter, const QWidget *widget) const override
    {
        const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
        auto *box = const_cast<TextBox *>(qobject_cast<const TextBox *>(widget));
        if (element == PE_PanelLineEdit && frame && box) {
            // In the box's background colour, which its palette need not hold.
            if (!box->drawPanel(*frame, box->backgroundColour(), *painter, *baseStyle())) {
                QStyleOptionFrame coloured = *frame;
                coloured.palette.setColor(QPalette::Base, box->backgroundColour());
                QProxyStyle::drawPrimitive(element, &coloured, painter, widget);
            }
            return;
        }
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
};

// One for all the boxes; null when the application's style cannot be made again by name.
QStyle *panelStyle()
{
    static QPointer<QStyle> style;
    if (!style) {
        QStyle *base = QStyleFactory::create(QApplication::style()->name());
        if (!base)
            return nullptr;
        style = new PanelStyle(base);
        style->setParent(qApp);
    }
    return style;
}

} // namespace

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
    if (QStyle *style = panelStyle())
        setStyle(style);
    setAttribute(Qt::WA_OpaquePaintEvent, parentWidget() && !isWindow());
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
    // The background is the frame's business alone, and the box's style draws the frame in
    // the box's colour: a repaint shows it, without the palette change (a tint per tick).
    if (m_colorsApplied && style() == panelStyle()) {
        const QColor base = toQColor(m_backColor, QPalette());
        if (base != m_base) {
            m_base = base;
            update();
        }
        return;
    }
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
    m_base = toQColor(m_backColor, system);
    p.setColor(QPalette::Base, m_base);
    p.setColor(QPalette::Text, toQColor(m_foreColor, system));
    // The box's own colours leave what lies beneath it as it was.
    m_applyingColors = true;
    setPalette(p);
    m_applyingColors = false;
    m_colorsApplied = true;
}

void TextBox::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    switch (event->type()) {
    case QEvent::ApplicationPaletteChange:
        // System-colour references follow a change of the application's palette.
        m_backdrop.forget();
        applyColors();
        break;
    case QEvent::PaletteChange:
        if (!m_applyingColors)
            m_backdrop.forget();
        break;
    case QEvent::StyleChange:
    case QEvent::ActivationChange: // the labels beneath may take the inactive colours
        m_backdrop.forget();
        break;
    case QEvent::EnabledChange:
        forgetBeneathAbove();
        break;
    case QEvent::FontChange:
        m_glyphs.forgetFont();
        break;
    default:
        break;
    }
}

void TextBox::forgetBeneathAbove()
{
    // A box above this one that overlaps it (the channel boxes share a row) took this box's
    // pixels into what lies beneath it; the focus frame and the disabled look change them.
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    const QObjectList &siblings = parent->children();
    for (qsizetype i = siblings.indexOf(this) + 1; i >= 1 && i < siblings.size(); ++i) {
        auto *above = qobject_cast<TextBox *>(siblings[i]);
        if (above && above->geometry().intersects(geometry())) {
            above->m_backdrop.forget();
            above->update();
        }
    }
}

bool TextBox::event(QEvent *event)
{
    if (isWindowShortcut(this, event)) {
        event->ignore();
        return false;
    }
    switch (event->type()) {
    case QEvent::ParentChange:
        setAttribute(Qt::WA_OpaquePaintEvent, parentWidget() && !isWindow());
        m_backdrop.forget();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        m_backdrop.forget();
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void TextBox::paintEvent(QPaintEvent *event)
{
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        if (!hasFocus() && paintWithoutFocus())
            return;
        // Opaque: what lies beneath first, where the style's panel leaves it showing.
        QPainter painter(this);
        painter.drawImage(QPoint(), m_backdrop.beneath(*this));
    }
    QLineEdit::paintEvent(event);
}

bool TextBox::paintWithoutFocus()
{
    // The line edit's own text, as the line edit would paint it.
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    if (!m_glyphs.place(*this, contents))
        return false;
    QPainter painter(this);
    const bool composed = style() == panelStyle()
        && drawPanel(panel, m_base, painter, *static_cast<QProxyStyle *>(style())->baseStyle());
    if (!composed) {
        painter.drawImage(QPoint(), m_backdrop.beneath(*this));
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    }
    m_glyphs.draw(painter, palette().text().color());
    return true;
}

bool TextBox::drawPanel(const QStyleOptionFrame &option, const QColor &base, QPainter &painter, const QStyle &style)
{
    return testAttribute(Qt::WA_OpaquePaintEvent) && m_backdrop.drawPanel(*this, option, base, painter, style);
}

void TextBox::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    forgetBeneathAbove();
}

void TextBox::focusInEvent(QFocusEvent *event)
{
    QLineEdit::focusInEvent(event);
    forgetBeneathAbove();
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
