// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/WrappedText.h"

#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

namespace forms {

WrappedText::WrappedText(QWidget *parent) : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

bool WrappedText::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ParentChange:
        m_backdrop.forget();
        break;
    default:
        break;
    }
    return QWidget::event(event);
}

void WrappedText::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    m_laidOutAt = -1;
    setAccessibleName(text);
    if (const int lines = layOut(width()); lines > m_keptLines) {
        m_keptLines = lines;
        updateGeometry();
    }
    update();
}

int WrappedText::layOut(int width) const
{
    width = std::max(width, 1);
    if (m_laidOutAt == width)
        return m_lines;
    m_layout.setText(m_text);
    // Laid out anew at every change: without shaping where the script needs none.
    QFont plain = font();
    plain.setStyleStrategy(QFont::PreferNoShaping);
    m_layout.setFont(plain);
    m_layout.setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setTextDirection(layoutDirection());
    m_layout.setTextOption(option);
    m_layout.beginLayout();
    qreal y = 0;
    m_lines = 0;
    for (QTextLine line = m_layout.createLine(); line.isValid(); line = m_layout.createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += fontMetrics().lineSpacing();
        ++m_lines;
    }
    m_layout.endLayout();
    m_laidOutAt = width;
    return m_lines;
}

int WrappedText::heightForWidth(int width) const
{
    int lines = layOut(width);
    if (width == this->width())
        lines = std::max(lines, m_keptLines);
    return std::max(1, lines) * fontMetrics().lineSpacing();
}

void WrappedText::resizeEvent(QResizeEvent *event)
{
    // Another width: the room kept is what the text takes at it.
    if (event->size().width() != event->oldSize().width())
        m_keptLines = layOut(event->size().width());
    QWidget::resizeEvent(event);
}

QSize WrappedText::sizeHint() const
{
    // As wide as the text on one line, up to about 60 characters; as high as it then needs.
    const int natural = static_cast<int>(std::ceil(fontMetrics().horizontalAdvance(m_text)));
    const int width = std::clamp(natural, minimumSizeHint().width(), 60 * fontMetrics().averageCharWidth());
    return { width, heightForWidth(width) };
}

QSize WrappedText::minimumSizeHint() const
{
    return { 10 * fontMetrics().averageCharWidth(), fontMetrics().lineSpacing() };
}

void WrappedText::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
    case QEvent::StyleChange:
    case QEvent::ActivationChange: // what lies beneath may take the inactive colours
        m_backdrop.forget();
        break;
    default:
        break;
    }
    if (event->type() == QEvent::FontChange || event->type() == QEvent::LayoutDirectionChange) {
        m_laidOutAt = -1;
        m_keptLines = 0;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void WrappedText::paintEvent(QPaintEvent *)
{
    layOut(width());
    QPainter painter(this);
    painter.drawImage(QPoint(), m_backdrop.beneath(*this));
    painter.setPen(palette().color(foregroundRole()));
    m_layout.draw(&painter, QPointF(0, 0));
}

} // namespace forms
