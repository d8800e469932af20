// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/TextBox.h"

#include "forms/SystemColors.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QBackingStore>
#include <QGlyphRun>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionFrame>
#include <QTimer>
#include <algorithm>
#include <cmath>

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
        if (m_handingOver)
            return;
        // A text set through the line edit itself replaces a kept one.
        m_kept = false;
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
    if (mayKeepText(cut)) {
        m_kept = true;
        m_keptText = cut;
        m_keptCaret = 0;
        m_keptLaidOut = false;
        update();
        emit Change();
        return;
    }
    const bool outer = m_assigning;
    m_assigning = true;
    setText(cut);
    m_assigning = outer;
}

bool TextBox::mayKeepText(const QString &newText) const
{
    // What the box draws itself: a plain text without the focus, a selection, a caret or a
    // placeholder, in characters that the line edit shows as they are.
    const bool plain = std::all_of(
        newText.cbegin(), newText.cend(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; });
    return plain && !hasFocus() && !QLineEdit::hasSelectedText() && echoMode() == Normal && inputMask().isEmpty()
        && !validator() && placeholderText().isEmpty() && actions().isEmpty() && !QAccessible::isActive();
}

void TextBox::handOver()
{
    if (!m_kept)
        return;
    m_kept = false;
    m_keptLaidOut = false;
    // The text was the box's since its Change: the line edit takes it without another one.
    const bool outer = m_handingOver;
    m_handingOver = true;
    QLineEdit::setText(m_keptText);
    QLineEdit::setCursorPosition(m_keptCaret);
    m_handingOver = outer;
}

void TextBox::setCursorPosition(int position)
{
    if (!m_kept) {
        QLineEdit::setCursorPosition(position);
        return;
    }
    // As the line edit does: before the start is the start, past the end changes nothing.
    position = std::max(position, 0);
    if (position <= m_keptText.size())
        m_keptCaret = position;
}

void TextBox::setText(const QString &newText)
{
    handOver();
    QLineEdit::setText(newText);
}

void TextBox::setSelection(int start, int length)
{
    handOver();
    QLineEdit::setSelection(start, length);
}

void TextBox::selectAll()
{
    handOver();
    QLineEdit::selectAll();
}

void TextBox::deselect()
{
    if (!m_kept)
        QLineEdit::deselect();
}

void TextBox::setMaxLength(int length)
{
    handOver();
    QLineEdit::setMaxLength(length);
}

void TextBox::insert(const QString &newText)
{
    handOver();
    QLineEdit::insert(newText);
}

void TextBox::clear()
{
    handOver();
    QLineEdit::clear();
}

void TextBox::cut()
{
    handOver();
    QLineEdit::cut();
}

void TextBox::paste()
{
    handOver();
    QLineEdit::paste();
}

void TextBox::undo()
{
    handOver();
    QLineEdit::undo();
}

void TextBox::redo()
{
    handOver();
    QLineEdit::redo();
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
        m_base = toQColor(m_backColor, QPalette());
        update();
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
        forgetBeneath();
        applyColors();
        break;
    case QEvent::PaletteChange:
        if (!m_applyingColors)
            forgetBeneath();
        break;
    case QEvent::StyleChange:
    case QEvent::ActivationChange: // the labels beneath may take the inactive colours
        forgetBeneath();
        break;
    case QEvent::EnabledChange:
        forgetBeneathAbove();
        break;
    case QEvent::FontChange:
        m_keptLaidOut = false;
        m_glyphs.reset();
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
            above->forgetBeneath();
            above->update();
        }
    }
}

bool TextBox::event(QEvent *event)
{
    if (event->type() != QEvent::Paint)
        m_keptPanelValid = false;
    if (isWindowShortcut(this, event)) {
        event->ignore();
        return false;
    }
    switch (event->type()) {
    // What the line edit handles with its own text.
    case QEvent::FocusIn:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::InputMethodQuery:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::ContextMenu:
    case QEvent::LayoutDirectionChange:
        handOver();
        break;
    case QEvent::ParentChange:
        setAttribute(Qt::WA_OpaquePaintEvent, parentWidget() && !isWindow());
        forgetBeneath();
        break;
    case QEvent::Move:
    case QEvent::Resize:
        forgetBeneath();
        break;
    default:
        break;
    }
    return QLineEdit::event(event);
}

void TextBox::forgetBeneath()
{
    m_beneath = QImage();
    m_drawn = {};
    m_looks.clear();
}

void TextBox::takeBeneath()
{
    forgetBeneath();
    QWidget *parent = parentWidget();
    const qreal ratio = devicePixelRatioF();
    // In the window's own pixel format: blending rounds differently in another.
    QImage::Format format = QImage::Format_RGB32;
    if (QBackingStore *store = window()->backingStore())
        if (QPaintDevice *device = store->paintDevice(); device && device->devType() == QInternal::Image)
            format = static_cast<QImage *>(device)->format();
    QImage image(
        QSize(static_cast<int>(std::ceil(width() * ratio)), static_cast<int>(std::ceil(height() * ratio))), format);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::black);
    // The parent's background and its own painting, then every sibling below the box that
    // reaches under it, from the bottom of the z-order up, as the window paints them.
    parent->render(&image, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground);
    for (QObject *child : parent->children()) {
        if (child == this)
            break;
        auto *sibling = qobject_cast<QWidget *>(child);
        if (!sibling || sibling->isWindow() || !sibling->isVisibleTo(parent))
            continue;
        if (!sibling->geometry().intersects(geometry()))
            continue;
        // The whole sibling, as the window paints it, of which the image keeps the shared part.
        sibling->render(&image, sibling->pos() - pos(), QRegion(sibling->rect()), QWidget::DrawChildren);
    }
    m_beneath = image;
}

void TextBox::takeBeneathIfOld()
{
    if (m_beneath.isNull() || m_beneath.deviceIndependentSize() != QSizeF(size())
        || m_beneath.devicePixelRatio() != devicePixelRatioF())
        takeBeneath();
}

void TextBox::paintEvent(QPaintEvent *event)
{
    if (testAttribute(Qt::WA_OpaquePaintEvent)) {
        takeBeneathIfOld();
        if (m_kept && !hasFocus() && paintKeptText(nullptr))
            return;
        QPainter painter(this);
        painter.drawImage(QPoint(), m_beneath);
    }
    handOver();
    QLineEdit::paintEvent(event);
}

bool TextBox::paintKeptText(QPainter *onto)
{
    // The geometry of the line edit's own painting without the focus, where the text fits.
    if (!m_keptPanelValid) {
        m_keptPanel = QStyleOptionFrame();
        initStyleOption(&m_keptPanel);
        m_keptContents = style()->subElementRect(QStyle::SE_LineEditContents, &m_keptPanel, this);
        m_keptFontAscent = fontMetrics().ascent();
        m_keptPanelValid = true;
    }
    const QStyleOptionFrame &panel = m_keptPanel;
    const QRect r = m_keptContents.marginsRemoved(textMargins());
    if (!m_keptLaidOut) {
        const QFontMetrics fm = fontMetrics();
        if (!m_glyphs)
            m_glyphs.emplace(font());
        // Left to right only: the table places its glyphs that way.
        m_keptPlaced = layoutDirection() == Qt::LeftToRight && m_glyphs->place(m_keptText, m_keptRun, m_keptWidth);
        if (m_keptPlaced) {
            m_keptAscent = m_glyphs->ascent();
            m_keptHeight = m_glyphs->lineHeight();
        } else {
            m_keptLayout.setFont(font());
            m_keptLayout.setCacheEnabled(true);
            m_keptLayout.setText(m_keptText);
            QTextOption option = m_keptLayout.textOption();
            option.setTextDirection(layoutDirection());
            option.setFlags(QTextOption::IncludeTrailingSpaces);
            m_keptLayout.setTextOption(option);
            m_keptLayout.beginLayout();
            m_keptLayout.createLine();
            m_keptLayout.endLayout();
            const QTextLine line = m_keptLayout.lineAt(0);
            m_keptWidth = line.naturalTextWidth();
            m_keptAscent = line.ascent();
            m_keptHeight = std::max(fm.boundingRect(m_keptText).height(), fm.height());
        }
        m_keptLaidOut = true;
    }
    // The line edit's margins around its line, in logical pixels.
    constexpr int verticalMargin = 1;
    constexpr int horizontalMargin = 2;
    const Qt::Alignment va = QStyle::visualAlignment(layoutDirection(), alignment());
    int top = r.y() + (r.height() - m_keptHeight + 1) / 2;
    if (va & Qt::AlignBottom)
        top = r.y() + r.height() - m_keptHeight - verticalMargin;
    else if (va & Qt::AlignTop)
        top = r.y() + verticalMargin;
    const QRect lineRect(r.x() + horizontalMargin, top, r.width() - 2 * horizontalMargin, m_keptHeight);
    const int widthUsed = qRound(m_keptWidth) + 1;
    if (widthUsed > lineRect.width())
        return false; // scrolled to the caret: the line edit's business
    int scroll = 0;
    if (va & Qt::AlignRight)
        scroll = widthUsed - lineRect.width() + 1;
    else if (va & Qt::AlignHCenter)
        scroll = (widthUsed - lineRect.width()) / 2;
    const QPoint topLeft = lineRect.topLeft() - QPoint(scroll, qRound(m_keptAscent) - m_keptFontAscent);

    std::optional<QPainter> own;
    QPainter &painter = onto ? *onto : own.emplace(this);
    // The composed panel covers the whole box; what lies beneath it shows only where the
    // style draws the panel.
    bool composed = false;
    if (style() == panelStyle())
        composed = drawPanel(panel, m_base, painter, *static_cast<QProxyStyle *>(style())->baseStyle());
    if (!composed) {
        painter.drawImage(QPoint(), m_beneath);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    }
    painter.setClipRect(r);
    painter.setPen(palette().text().color());
    if (m_keptPlaced)
        painter.drawGlyphRun(topLeft, m_keptRun);
    else
        m_keptLayout.draw(&painter, topLeft, {}, r);
    return true;
}

bool TextBox::drawPanel(const QStyleOptionFrame &option, const QColor &base, QPainter &painter, const QStyle &style)
{
    // Only without the focus (a focused box is drawn by the style, caret and all), over a
    // known picture of what lies beneath, in whole device pixels, on a solid background.
    if ((option.state & QStyle::State_HasFocus) || m_beneath.isNull() || option.rect != rect())
        return false;
    if (base.alpha() != 255)
        return false;
    const QTransform device = painter.deviceTransform();
    const qreal ratio = m_beneath.devicePixelRatio();
    if (device.type() > QTransform::TxScale || device.m11() != ratio || device.m22() != ratio
        || device.dx() != std::round(device.dx()) || device.dy() != std::round(device.dy()))
        return false;

    const QStyle::State state = option.state;
    const QRgb background = base.rgb();
    auto drawOver = [&](QPainter &p, QColor colour) {
        QStyleOptionFrame coloured = option;
        coloured.palette.setColor(QPalette::Base, colour);
        style.drawPrimitive(QStyle::PE_PanelLineEdit, &coloured, &p, this);
    };
    auto look = std::find_if(m_looks.begin(), m_looks.end(), [&](const auto &l) { return l.first == state; });
    if (look == m_looks.end()) {
        // A box whose background never changes is drawn once by the style and kept; the look
        // is learnt when the background changes in the same state.
        if (m_drawn.image.isNull() || m_drawn.state != state) {
            m_drawn = { state, background, m_beneath.copy() };
            m_drawn.image.setDevicePixelRatio(ratio);
            QPainter p(&m_drawn.image);
            drawOver(p, base);
        }
        if (m_drawn.background == background) {
            painter.drawImage(option.rect.topLeft(), m_drawn.image);
            return true;
        }
        if (m_looks.size() >= 4)
            m_looks.erase(m_looks.begin());
        m_looks.emplace_back(state, PanelLook(m_beneath, drawOver));
        look = m_looks.end() - 1;
    }
    painter.drawImage(option.rect.topLeft(), look->second.compose(background));
    return true;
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
