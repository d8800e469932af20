// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "forms/ImageControl.h"

#include "forms/Controls.h"

#include <QPainter>
#include <cmath>

namespace forms {

ImageControl::ImageControl(PictureBox *container) : QObject(container), m_container(container)
{
    if (m_container)
        m_container->setImage(this);
}

void ImageControl::changed()
{
    if (m_container)
        m_container->update();
}

void ImageControl::setLeft(float v)
{
    m_left = v;
    changed();
}

void ImageControl::setTop(float v)
{
    m_top = v;
    changed();
}

void ImageControl::setWidth(float v)
{
    m_width = v;
    changed();
}

void ImageControl::setHeight(float v)
{
    m_height = v;
    changed();
}

void ImageControl::setStretch(bool v)
{
    m_stretch = v;
    changed();
}

void ImageControl::setVisible(bool v)
{
    m_visible = v;
    changed();
}

void ImageControl::setPicture(const QImage &picture)
{
    m_picture = picture;
    if (!m_stretch) {
        m_width = static_cast<float>(picture.width());
        m_height = static_cast<float>(picture.height());
    }
    changed();
}

void ImageControl::clearPicture()
{
    m_picture = QImage();
    changed();
}

void ImageControl::paint(QPainter &painter, const QRect &clip) const
{
    if (!m_visible || m_picture.isNull() || m_width <= 0 || m_height <= 0)
        return;
    const QRectF target = m_stretch ? geometry()
                                    : QRectF(m_left, m_top, m_picture.width(), m_picture.height());
    const QRectF visible = target.intersected(QRectF(clip));
    if (visible.isEmpty())
        return;
    // Map the visible target back to the picture's pixels and draw only that part, so the
    // cost follows what is on screen and not the zoomed size.
    const double sx = m_picture.width() / target.width();
    const double sy = m_picture.height() / target.height();
    const QRectF source((visible.left() - target.left()) * sx, (visible.top() - target.top()) * sy,
                        visible.width() * sx, visible.height() * sy);
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(clip);
    painter.drawImage(visible, m_picture, source);
    painter.restore();
}

bool ImageControl::acceptsPressAt(QPointF p) const
{
    return m_visible && m_enabled && geometry().contains(p);
}

void ImageControl::pressAt(Int16 button, Int16 shift, QPointF p)
{
    emit MouseDown(button, shift, static_cast<float>(p.x() - m_left), static_cast<float>(p.y() - m_top));
}

} // namespace forms
