// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// A stand-in for the desktop portal's colour picker, for tests on a private session bus: it
// owns org.freedesktop.portal.Desktop, answers Screenshot.PickColor on the request object the
// caller's handle_token names, and prints "ready" once it is on the bus.
//   stand_in_color_portal [--color R,G,B] [--cancel] [--early] [--own-path]
//     --color   the reals (0 to 1) it answers with; 0.25,0.5,1 unless given
//     --cancel  answers that the user cancelled (response 1)
//     --early   sends the answer before the method's reply, as a fast portal may
//     --own-path  ignores handle_token and answers on a path of its own choosing
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QStringList>
#include <QTimer>
#include <cstdio>

struct PortalColor {
    double r = 0, g = 0, b = 0;
};
Q_DECLARE_METATYPE(PortalColor)

QDBusArgument &operator<<(QDBusArgument &arg, const PortalColor &c)
{
    arg.beginStructure();
    arg << c.r << c.g << c.b;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, PortalColor &c)
{
    arg.beginStructure();
    arg >> c.r >> c.g >> c.b;
    arg.endStructure();
    return arg;
}

struct Options {
    PortalColor color { 0.25, 0.5, 1.0 };
    bool cancel = false;
    bool early = false;
    bool ownPath = false;
};

class Screenshot final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Screenshot")
public:
    explicit Screenshot(Options options) : m_options(options) { }

public slots:
    QDBusObjectPath PickColor(const QString &parentWindow, const QVariantMap &options)
    {
        std::printf("PickColor parent=%s\n", qPrintable(parentWindow));
        std::fflush(stdout);
        QString sender = message().service().mid(1);
        sender.replace(QLatin1Char('.'), QLatin1Char('_'));
        const QString token = m_options.ownPath ? QStringLiteral("standin%1").arg(++m_requests)
                                                : options.value(QStringLiteral("handle_token")).toString();
        const QString path
            = QStringLiteral("/org/freedesktop/portal/desktop/request/") + sender + QLatin1Char('/') + token;

        QDBusMessage response = QDBusMessage::createSignal(
            path, QStringLiteral("org.freedesktop.portal.Request"), QStringLiteral("Response"));
        QVariantMap results;
        if (!m_options.cancel)
            results.insert(QStringLiteral("color"), QVariant::fromValue(m_options.color));
        response << static_cast<uint>(m_options.cancel ? 1 : 0) << results;
        QDBusConnection bus = connection();
        if (m_options.early)
            bus.send(response); // queued before the reply that follows this return
        else
            QTimer::singleShot(30, this, [bus, response]() mutable { bus.send(response); });
        return QDBusObjectPath(path);
    }

private:
    Options m_options;
    int m_requests = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    qDBusRegisterMetaType<PortalColor>();
    Options options;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--color") && i + 1 < args.size()) {
            const QStringList parts = args[++i].split(QLatin1Char(','));
            if (parts.size() == 3)
                options.color = { parts[0].toDouble(), parts[1].toDouble(), parts[2].toDouble() };
        } else if (args[i] == QLatin1String("--cancel")) {
            options.cancel = true;
        } else if (args[i] == QLatin1String("--early")) {
            options.early = true;
        } else if (args[i] == QLatin1String("--own-path")) {
            options.ownPath = true;
        }
    }
    QDBusConnection bus = QDBusConnection::sessionBus();
    Screenshot screenshot(options);
    if (!bus.registerObject(
            QStringLiteral("/org/freedesktop/portal/desktop"), &screenshot, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop"))) {
        std::fprintf(stderr, "stand-in portal: cannot get on the bus: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "StandInPortal.moc"
