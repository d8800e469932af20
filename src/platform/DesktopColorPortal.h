// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "platform/ScreenServices.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QString>
#include <QVariantMap>
#include <optional>

class QDBusPendingCallWatcher;

namespace platform {

// The colour picker of the desktop portal (org.freedesktop.portal.Screenshot, PickColor) on a
// D-Bus connection: the session bus unless told otherwise, reached only with the first request,
// so that a session where the picker is only the fallback opens no bus. The portal answers a
// request with a Response signal on a request object of its own, which is subscribed to before
// the call is made, so that an answer sent at once is not missed. A portal older than the
// handle_token option names another object in its reply, and may answer there before the reply
// comes: answers on any request object of the portal are heard from the call on, and one on
// another object than ours is kept until the reply says whether it is ours.
class DesktopColorPortal final : public ColorPortal {
    Q_OBJECT
public:
    explicit DesktopColorPortal(QObject *parent = nullptr);
    explicit DesktopColorPortal(QDBusConnection bus, QObject *parent = nullptr);
    ~DesktopColorPortal() override;

    void pickColor(QWidget *parent) override;

    // The colour of a PickColor response's results, when they hold a valid one.
    static std::optional<ColorValue> colorOfResults(const QVariantMap &results);

private slots:
    // Connected by name: QDBusConnection::connect knows no other kind of slot.
    void onResponse(uint response, const QVariantMap &results, const QDBusMessage &message);

private:
    void subscribe();
    void unsubscribe();
    void answer(uint response, const QVariantMap &results);
    void onCallFinished(QDBusPendingCallWatcher *call);

    QDBusConnection &bus();

    std::optional<QDBusConnection> m_bus;
    bool m_subscribed = false;
    QString m_requestPath;
    // An answer on another request object than ours, sent before the reply named the object.
    struct EarlyAnswer {
        QString path;
        uint response = 0;
        QVariantMap results;
    };
    std::optional<EarlyAnswer> m_early;
    QDBusPendingCallWatcher *m_call = nullptr;
    quint64 m_requests = 0;
};

} // namespace platform
