// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "platform/DesktopColorPortal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cmath>
#include <utility>

namespace platform {

namespace {

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString ScreenshotInterface = QStringLiteral("org.freedesktop.portal.Screenshot");
const QString RequestInterface = QStringLiteral("org.freedesktop.portal.Request");

// How the portal names the window its dialog belongs to; empty where we cannot say.
QString parentWindowId(QWidget *parent)
{
    if (!parent || QGuiApplication::platformName() != QLatin1String("xcb"))
        return {};
    const QWidget *top = parent->window();
    if (!top->windowHandle())
        return {};
    return QStringLiteral("x11:") + QString::number(top->windowHandle()->winId(), 16);
}

// A channel of the portal's colour, a real from 0 to 1, as 0 to 255; nothing when out of range.
std::optional<int> channelOf(double v)
{
    if (!std::isfinite(v) || v < 0.0 || v > 1.0)
        return std::nullopt;
    return static_cast<int>(std::lround(v * 255.0));
}

} // namespace

DesktopColorPortal::DesktopColorPortal(QObject *parent) : ColorPortal(parent) { }

DesktopColorPortal::DesktopColorPortal(QDBusConnection bus, QObject *parent)
    : ColorPortal(parent), m_bus(std::move(bus))
{ }

QDBusConnection &DesktopColorPortal::bus()
{
    if (!m_bus)
        m_bus = QDBusConnection::sessionBus();
    return *m_bus;
}

DesktopColorPortal::~DesktopColorPortal()
{
    unsubscribe();
}

void DesktopColorPortal::pickColor(QWidget *parent)
{
    unsubscribe();
    if (!bus().isConnected()) {
        emit unavailable();
        return;
    }
    // The portal names the request object after our unique name and the token we give it.
    const QString token = QStringLiteral("quillo%1").arg(++m_requests);
    QString sender = bus().baseService().mid(1);
    sender.replace(QLatin1Char('.'), QLatin1Char('_'));
    m_requestPath = PortalPath + QStringLiteral("/request/") + sender + QLatin1Char('/') + token;
    subscribe();

    QDBusMessage call
        = QDBusMessage::createMethodCall(PortalService, PortalPath, ScreenshotInterface, QStringLiteral("PickColor"));
    call << parentWindowId(parent) << QVariantMap { { QStringLiteral("handle_token"), token } };
    m_call = new QDBusPendingCallWatcher(bus().asyncCall(call), this);
    connect(m_call, &QDBusPendingCallWatcher::finished, this, &DesktopColorPortal::onCallFinished);
}

void DesktopColorPortal::onCallFinished(QDBusPendingCallWatcher *call)
{
    call->deleteLater();
    if (call != m_call)
        return; // a request replaced since
    m_call = nullptr;
    const QDBusPendingReply<QDBusObjectPath> reply = *call;
    if (reply.isError()) {
        unsubscribe();
        emit unavailable();
        return;
    }
    // Portals older than handle_token choose the path themselves, and may have answered there
    // already.
    m_requestPath = reply.value().path();
    const std::optional<EarlyAnswer> early = std::exchange(m_early, std::nullopt);
    if (early && early->path == m_requestPath)
        answer(early->response, early->results);
}

void DesktopColorPortal::onResponse(uint response, const QVariantMap &results, const QDBusMessage &message)
{
    if (!m_subscribed)
        return;
    if (message.path() == m_requestPath)
        answer(response, results);
    else if (m_call)
        m_early = EarlyAnswer { message.path(), response, results };
}

void DesktopColorPortal::answer(uint response, const QVariantMap &results)
{
    unsubscribe();
    // 0 is success; 1 the user cancelled, 2 the portal gave up: both leave everything as it is.
    if (response != 0)
        return;
    if (const std::optional<ColorValue> color = colorOfResults(results))
        emit picked(*color);
}

std::optional<ColorValue> DesktopColorPortal::colorOfResults(const QVariantMap &results)
{
    const QVariant value = results.value(QStringLiteral("color"));
    if (!value.canConvert<QDBusArgument>())
        return std::nullopt;
    const QDBusArgument arg = value.value<QDBusArgument>();
    if (arg.currentSignature() != QLatin1String("(ddd)"))
        return std::nullopt;
    double r = 0, g = 0, b = 0;
    arg.beginStructure();
    arg >> r >> g >> b;
    arg.endStructure();
    const std::optional<int> red = channelOf(r), green = channelOf(g), blue = channelOf(b);
    if (!red || !green || !blue)
        return std::nullopt;
    return static_cast<ColorValue>(*red | *green << 8 | *blue << 16);
}

// Every request object of the portal: an empty path matches any.
void DesktopColorPortal::subscribe()
{
    m_subscribed = bus().connect(PortalService, QString(), RequestInterface, QStringLiteral("Response"), this,
        SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
}

void DesktopColorPortal::unsubscribe()
{
    if (!m_subscribed)
        return;
    bus().disconnect(PortalService, QString(), RequestInterface, QStringLiteral("Response"), this,
        SLOT(onResponse(uint, QVariantMap, QDBusMessage)));
    m_subscribed = false;
    m_requestPath.clear();
    m_early.reset();
    if (m_call) {
        m_call->deleteLater();
        m_call = nullptr;
    }
}

} // namespace platform
