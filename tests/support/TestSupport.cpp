// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "TestSupport.h"

#include <QScreen>
#include <QWidget>

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QWidget>

#include <cmath>

int stretchedMs(int ms)
{
    static const double factor = [] {
        bool ok = false;
        const double f = qEnvironmentVariable("QUILLO_TEST_TIME_FACTOR").toDouble(&ok);
        return ok && f > 0 ? f : 1.0;
    }();
    return static_cast<int>(std::ceil(ms * factor));
}

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(stretchedMs(timeoutMs));
    while (!condition()) {
        if (deadline.hasExpired())
            return condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(2);
    }
    return true;
}

void processEventsFor(int ms)
{
    QDeadlineTimer deadline(ms);
    // At least one pass, however late the thread is scheduled.
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    } while (!deadline.hasExpired());
}

void whenModalOpens(const QString &objectName, std::function<void(QWidget *)> act, int timeoutMs)
{
    QTimer::singleShot(0, [objectName, act = std::move(act), timeoutMs] {
        const auto named = [&] {
            QWidget *modal = QApplication::activeModalWidget();
            return modal && modal->objectName() == objectName ? modal : static_cast<QWidget *>(nullptr);
        };
        if (waitUntil([&] { return named() != nullptr; }, timeoutMs))
            act(named());
        else if (QWidget *other = QApplication::activeModalWidget())
            other->close();
    });
}

bool runEventLoop(int timeoutMs)
{
    bool timedOut = false;
    QTimer::singleShot(stretchedMs(timeoutMs), [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    QCoreApplication::exec();
    return !timedOut;
}

void pressKeys(const QStringList &keys)
{
    QProcess::execute(QStringLiteral("xdotool"),
        QStringList { QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("100") } + keys);
}

void typeText(const QString &text)
{
    QProcess::execute(QStringLiteral("xdotool"),
        QStringList { QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("5"), text });
}

QRgb logicalPixel(const QImage &shot, QPoint p)
{
    const qreal ratio = shot.devicePixelRatio();
    return shot.pixel(static_cast<int>(std::ceil(p.x() * ratio)), static_cast<int>(std::ceil(p.y() * ratio)));
}

QSize logicalSize(const QImage &shot)
{
    return shot.deviceIndependentSize().toSize();
}

QImage onScreen(const QWidget *widget)
{
    const QPoint at = widget->mapToGlobal(QPoint(0, 0));
    return widget->screen()
        ->grabWindow(0, at.x(), at.y(), widget->width(), widget->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}
