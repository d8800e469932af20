// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/QtScreen.h"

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

int ceilDiv(int a, qreal ratio)
{
    return static_cast<int>(std::ceil(a / ratio));
}

int scaled(int a, qreal ratio)
{
    return static_cast<int>(std::lround(a * ratio));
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

bool QtPointer::moveTo(QPoint devicePixel)
{
    const std::optional<LogicalPixel> at = logicalFromDevice(devicePixel);
    if (!at)
        return false;
    QCursor::setPos(at->logical);
    return true;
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
    return colorOfRgb(image.pixelColor(at->offset).rgb());
}

QImage QtScreenReader::regionAt(const QRect &devicePixels)
{
    QImage result = unreadRegion(devicePixels.size());
    if (result.isNull())
        return result;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (QScreen *screen : screens) {
        const QRect device = deviceGeometry(screen);
        const QRect part = devicePixels & device;
        if (part.isEmpty())
            continue;
        // grabWindow takes logical places on the screen: grab the logical pixels that cover
        // the part, and take its device pixels out of what comes back.
        const qreal ratio = screen->devicePixelRatio();
        const QPoint d = part.topLeft() - device.topLeft();
        const QPoint end = part.bottomRight() + QPoint(1, 1) - device.topLeft();
        const QPoint first(floorDiv(d.x(), ratio), floorDiv(d.y(), ratio));
        const QPoint last(ceilDiv(end.x(), ratio), ceilDiv(end.y(), ratio));
        const QImage grabbed = screen->grabWindow(0, first.x(), first.y(), last.x() - first.x(), last.y() - first.y())
                                   .toImage()
                                   .convertToFormat(QImage::Format_ARGB32);
        if (grabbed.isNull())
            continue;
        // The grab's top-left device pixel on the screen.
        const QPoint grabOrigin(scaled(first.x(), ratio), scaled(first.y(), ratio));
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const QPoint in = QPoint(x, y) - device.topLeft() - grabOrigin;
                if (grabbed.rect().contains(in))
                    result.setPixel(x - devicePixels.left(), y - devicePixels.top(), grabbed.pixel(in) | 0xFF000000);
            }
        }
    }
    return result;
}

} // namespace platform
