// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// A stand-in for what a screen reader starts on a Linux desktop, for tests on a private session
// bus: it owns org.a11y.Bus, whose Status says that assistive technology is on and whose
// GetAddress names this same bus as the accessibility bus, and prints "ready" once it is on the
// bus. A Qt program on that bus turns its accessibility on when the name appears, as it does
// when a screen reader starts while it runs.
#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusError>
#include <cstdio>

class A11yBus final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Bus")
public:
    explicit A11yBus(QObject *parent) : QDBusAbstractAdaptor(parent) { }

public slots:
    QString GetAddress() { return qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"); }
};

class A11yStatus final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.a11y.Status")
    Q_PROPERTY(bool IsEnabled READ on)
    Q_PROPERTY(bool ScreenReaderEnabled READ on)
public:
    explicit A11yStatus(QObject *parent) : QDBusAbstractAdaptor(parent) { }
    bool on() const { return true; }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QObject bus;
    new A11yBus(&bus);
    new A11yStatus(&bus);
    QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.registerObject(QStringLiteral("/org/a11y/bus"), &bus, QDBusConnection::ExportAdaptors)
        || !session.registerService(QStringLiteral("org.a11y.Bus"))) {
        std::fprintf(
            stderr, "stand-in screen reader: cannot get on the bus: %s\n", qPrintable(session.lastError().message()));
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);
    return QCoreApplication::exec();
}

#include "StandInScreenReader.moc"
