// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/ZoomedImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace workbench {

ZoomedImage::ZoomedImage(QWidget *parent) : QWidget(parent)
{
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    // What the image does not cover is the window's; the image itself is painted opaque.
    setAutoFillBackground(true);
}

void ZoomedImage::setImage(const QImage *image)
{
    m_image = image;
    fitSize();
    update();
}

void ZoomedImage::changed(const QRect &box)
{
    if (!box.isEmpty())
        update(shownRect(box));
}

void ZoomedImage::setZoom(int zoom)
{
    m_zoom = std::max(zoom, 0);
    fitSize();
    update();
}

double ZoomedImage::scale() const
{
    if (m_zoom > 0 || image().isNull())
        return std::max(m_zoom, 1);
    return std::max(0.01,
        std::min(static_cast<double>(width()) / image().width(), static_cast<double>(height()) / image().height()));
}

QRect ZoomedImage::shownRect(const QRect &box) const
{
    const double s = scale();
    const int left = static_cast<int>(std::floor(box.left() * s));
    const int top = static_cast<int>(std::floor(box.top() * s));
    const int right = static_cast<int>(std::ceil((box.right() + 1) * s));
    const int bottom = static_cast<int>(std::ceil((box.bottom() + 1) * s));
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

std::optional<QPoint> ZoomedImage::pixelAt(QPoint point) const
{
    if (image().isNull() || point.x() < 0 || point.y() < 0)
        return std::nullopt;
    const double s = scale();
    const QPoint pixel(static_cast<int>(point.x() / s), static_cast<int>(point.y() / s));
    if (!image().rect().contains(pixel))
        return std::nullopt;
    return pixel;
}

QSize ZoomedImage::sizeHint() const
{
    if (image().isNull())
        return { 256, 224 };
    const int z = std::max(m_zoom, 1);
    return image().size() * z;
}

void ZoomedImage::fitSize()
{
    // At a whole zoom the widget is as large as the zoomed image, for the scroll area around it
    // to scroll; fitted, it takes the room it is given.
    if (m_zoom > 0 && !image().isNull())
        setMinimumSize(image().size() * m_zoom);
    else
        setMinimumSize(0, 0);
    updateGeometry();
}

void ZoomedImage::paintEvent(QPaintEvent *event)
{
    if (image().isNull())
        return;
    QPainter painter(this);
    const double s = scale();
    // The pixels under the exposed rectangle, and the squares that show them.
    const QRect exposed = event->rect();
    const QRect source = QRect(QPoint(static_cast<int>(exposed.left() / s), static_cast<int>(exposed.top() / s)),
        QPoint(static_cast<int>(exposed.right() / s), static_cast<int>(exposed.bottom() / s)))
                             .intersected(image().rect());
    if (source.isEmpty())
        return;
    painter.drawImage(
        QRectF(source.left() * s, source.top() * s, source.width() * s, source.height() * s), image(), QRectF(source));
}

void ZoomedImage::mouseMoveEvent(QMouseEvent *event)
{
    emit pointerOver(pixelAt(event->position().toPoint()));
    QWidget::mouseMoveEvent(event);
}

void ZoomedImage::leaveEvent(QEvent *event)
{
    emit pointerOver(std::nullopt);
    QWidget::leaveEvent(event);
}

} // namespace workbench
