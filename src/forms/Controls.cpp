// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/Controls.h"

#include "forms/ImageControl.h"
#include "forms/SystemColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QToolTip>
#include <algorithm>
#include <qdrawutil.h>

namespace forms {

Int16 buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return LeftButton;
    case Qt::RightButton:
        return RightButton;
    case Qt::MiddleButton:
        return MiddleButton;
    default:
        return 0;
    }
}

Int16 shiftCode(Qt::KeyboardModifiers modifiers)
{
    Int16 code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

bool ClickTracker::release(Qt::MouseButton button, bool inside)
{
    const bool click = inside && button == m_pressed && (button == Qt::LeftButton || button == Qt::RightButton);
    m_pressed = Qt::NoButton;
    return click;
}

Label::Label(QWidget *parent) : QLabel(parent) { }

void Label::setBackColor(ColorValue color)
{
    m_backColor = color;
    update();
}

void Label::setTransparent(bool transparent)
{
    m_transparent = transparent;
    update();
}

void Label::paintEvent(QPaintEvent *event)
{
    if (!m_transparent) {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(m_backColor, palette()));
    }
    QLabel::paintEvent(event);
}

void Label::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event->button());
}

void Label::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event->button(), rect().contains(event->position().toPoint())))
        emit Click();
}

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

namespace {

// One ring one logical pixel wide along the inside of r: the top and left in one colour, the
// bottom and right (corners included) in the other.
void fillRing(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    painter.fillRect(r.left(), r.top(), r.width() - 1, 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height() - 1, topLeft);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

// The sunken 3-D edge, two rings of logical pixels. qDrawWinPanel draws the same rings, but
// one device pixel wide: at a device pixel ratio of 2 they would cover half of the edge that
// drawingArea() leaves for them, and the rest would show whatever the backing store held.
void drawSunkenEdge(QPainter &painter, const QRect &r, const QPalette &palette)
{
    if (r.isEmpty())
        return;
    fillRing(painter, r, palette.color(QPalette::Dark), palette.color(QPalette::Light));
    if (r.width() > 4 && r.height() > 4)
        fillRing(painter, r.adjusted(1, 1, -1, -1), palette.color(QPalette::Shadow), palette.color(QPalette::Midlight));
}

// Whether a widget paints every pixel of its rectangle, so that nothing beneath it shows.
bool paintsEveryPixel(const QWidget *widget)
{
    if (widget->testAttribute(Qt::WA_OpaquePaintEvent) || widget->autoFillBackground())
        return true;
    // A scroll bar does unless the style draws it over the content (transient bars), though
    // styles do not mark it opaque.
    return qobject_cast<const QScrollBar *>(widget)
        && !widget->style()->styleHint(QStyle::SH_ScrollBar_Transient, nullptr, widget);
}

} // namespace

void PictureBox::setBackColor(ColorValue color)
{
    // The same colour again shows nothing new (the eyedropper stores one per sampled tick).
    if (color == m_backColor)
        return;
    m_backColor = color;
    // Only what shows: not the part the picture paints over, nor the border, which keeps its
    // look.
    QRegion shown(drawingArea());
    if (m_image)
        shown -= m_image->opaqueArea();
    // Nor what an opaque sibling covers: repainting it repaints that sibling too (the
    // viewport's edges lie under the scroll bars), and that for every new colour.
    if (const QWidget *parent = parentWidget()) {
        const QObjectList &siblings = parent->children();
        // Only what reaches over the drawing area matters (the scroll bars cover the border).
        const QRect here = drawingArea().translated(pos());
        for (qsizetype i = siblings.indexOf(this) + 1; i >= 1 && i < siblings.size(); ++i) {
            // The cheap test first: most siblings stand beside the box.
            const auto *above = qobject_cast<const QWidget *>(siblings[i]);
            if (above && above->geometry().intersects(here) && above->isVisible() && !above->isWindow()
                && paintsEveryPixel(above))
                shown -= above->geometry().translated(-pos());
        }
    }
    update(shown);
}

void PictureBox::setBorder(bool border)
{
    m_border = border;
    update();
}

QRect PictureBox::drawingArea() const
{
    // The sunken 3-D edge is two pixels wide on every side.
    const int edge = m_border ? 2 : 0;
    return rect().adjusted(edge, edge, -edge, -edge);
}

void PictureBox::setImage(ImageControl *image)
{
    m_image = image;
    update();
}

bool PictureBox::event(QEvent *event)
{
    // The hosted image's own tooltip where it takes presses; the box's elsewhere.
    if (event->type() == QEvent::ToolTip && m_image) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QRect area = drawingArea();
        if (area.contains(help->pos()) && m_image->acceptsPressAt(help->pos() - area.topLeft())
            && !m_image->toolTip().isEmpty()) {
            QToolTip::showText(help->globalPos(), m_image->toolTip(), this);
            return true;
        }
    }
    return QWidget::event(event);
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QRect area = drawingArea();
    const QRect shown = event->rect() & area;
    painter.fillRect(shown, toQColor(m_backColor, palette()));
    if (m_border && !area.contains(event->rect()))
        drawSunkenEdge(painter, rect(), palette());
    if (m_image && !shown.isEmpty()) {
        // The image is placed in the drawing area's pixels.
        painter.translate(area.topLeft());
        m_image->paint(painter, shown.translated(-area.topLeft()));
    }
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const QRect area = drawingArea();
    const QPointF at = event->position() - QPointF(area.topLeft());
    const Int16 button = buttonCode(event->button());
    const Int16 shift = shiftCode(event->modifiers());
    // While the box holds the grab, the press belongs to the box wherever it is; a press on
    // the border never reaches the image.
    if (m_image && QWidget::mouseGrabber() != this && area.contains(event->position().toPoint())
        && m_image->acceptsPressAt(at)) {
        m_image->pressAt(button, shift, at);
        return;
    }
    m_click.press(event->button());
    emit MouseDown(button, shift, static_cast<float>(at.x()), static_cast<float>(at.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event->button(), rect().contains(event->position().toPoint())))
        emit Click();
}

CommandButton::CommandButton(QWidget *parent) : QToolButton(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CommandButton::setBackColor(ColorValue color)
{
    m_backColor = color;
    update();
}

void CommandButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const bool down = isDown() || isChecked();
    const QBrush face(toQColor(m_backColor, palette()));
    qDrawWinButton(&painter, rect(), palette(), down, &face);
    // The picture moves one pixel down and right with the face while the button is down.
    QRect picture = QStyle::alignedRect(layoutDirection(), Qt::AlignCenter, iconSize(), rect());
    if (down)
        picture.translate(1, 1);
    icon().paint(&painter, picture, Qt::AlignCenter, isEnabled() ? QIcon::Normal : QIcon::Disabled);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

ScrollBar::ScrollBar(Qt::Orientation orientation, QWidget *parent) : QScrollBar(orientation, parent)
{
    // The design's bars start at Value 0, Min 0, Max 32767, SmallChange 1, LargeChange 1.
    applyRange();
    setValue(0);
    setSingleStep(1);
    setPageStep(1);
    setTracking(true);
    // Qt emits sliderMoved before it moves the value, so Scroll is raised from valueChanged,
    // where Value already holds the thumb's new place.
    connect(this, &QAbstractSlider::valueChanged, this, &ScrollBar::valueMoved);
    connect(this, &QAbstractSlider::sliderPressed, this, [this] { m_valueAtPress = Value(); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] {
        if (Value() != m_valueAtPress)
            emit Change();
    });
}

void ScrollBar::valueMoved()
{
    if (isSliderDown())
        emit Scroll();
    else
        emit Change();
}

void ScrollBar::setMin(Int16 v)
{
    m_min = v;
    applyRange();
}

void ScrollBar::setMax(Int16 v)
{
    m_max = v;
    applyRange();
}

// Qt moves a Value left outside the new range onto the nearer bound and emits valueChanged
// (hence Change) before setRange returns.
void ScrollBar::applyRange()
{
    setRange(std::min(m_min, m_max), std::max(m_min, m_max));
}

} // namespace forms
