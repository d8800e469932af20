// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/QtScreen.h"

#include "forms/SystemColors.h"

#include <QCursor>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <cmath>

namespace platform {

namespace {

QRect deviceGeometry(const QScreen *screen)
{
    const QRect g = screen->geometry();
    const qreal ratio = screen->devicePixelRatio();
    return { g.topLeft(),
        QSize(static_cast<int>(std::lround(g.width() * ratio)), static_cast<int>(std::lround(g.height() * ratio))) };
}

int floorDiv(int a, qreal ratio)
{
    return static_cast<int>(std::floor(a / ratio));
}

} // namespace

QPoint deviceFromLogical(QPoint logical)
{
    const QScreen *screen = QGuiApplication::screenAt(logical);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return logical;
    const QPoint origin = screen->geometry().topLeft();
    const qreal ratio = screen->devicePixelRatio();
    const QPoint d = logical - origin;
    return origin + QPoint(static_cast<int>(std::lround(d.x() * ratio)), static_cast<int>(std::lround(d.y() * ratio)));
}

std::optional<LogicalPixel> logicalFromDevice(QPoint device)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens) {
        if (!deviceGeometry(screen).contains(device))
            continue;
        const QPoint origin = screen->geometry().topLeft();
        const qreal ratio = screen->devicePixelRatio();
        const QPoint d = device - origin;
        const QPoint inside(floorDiv(d.x(), ratio), floorDiv(d.y(), ratio));
        const QPoint start(
            static_cast<int>(std::lround(inside.x() * ratio)), static_cast<int>(std::lround(inside.y() * ratio)));
        return LogicalPixel { origin + inside, d - start, ratio };
    }
    return std::nullopt;
}

std::optional<QPoint> QtPointer::position()
{
    return deviceFromLogical(QCursor::pos());
}

void QtPointer::capture(QWidget *widget)
{
    if (m_captured && m_captured != widget)
        m_captured->releaseMouse();
    m_captured = widget;
    if (widget)
        widget->grabMouse();
}

void QtPointer::release()
{
    if (m_captured)
        m_captured->releaseMouse();
    m_captured = nullptr;
}

std::optional<ColorValue> QtScreenReader::pixelAt(QPoint devicePixel)
{
    const std::optional<LogicalPixel> at = logicalFromDevice(devicePixel);
    if (!at)
        return std::nullopt;
    QScreen *screen = QGuiApplication::screenAt(at->logical);
    if (!screen)
        return std::nullopt;
    // grabWindow takes logical places on the screen and returns the device pixels they cover.
    const QPoint onScreen = at->logical - screen->geometry().topLeft();
    const QImage image = screen->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1).toImage();
    if (image.isNull() || !image.rect().contains(at->offset))
        return std::nullopt;
    return forms::fromQColor(image.pixelColor(at->offset));
}

} // namespace platform
