// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The stand-in colour portal (StandInPortal.cpp) on a private session bus, for the tests of the
// desktop's colour picker.
#pragma once

#include "PrivateBus.h"
#include "TestSupport.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <gtest/gtest.h>

// The stand-in portal as a child process on a bus; counts the requests it answered.
class StandInPortal {
public:
    ~StandInPortal() { stop(); }

    // Starts it on the bus at `address` with the stand-in's options; ready once it returns.
    void start(const QString &address, const QStringList &args = {})
    {
        m_address = address;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), address);
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(QUILLO_STAND_IN_PORTAL), args);
        ASSERT_TRUE(m_process.waitForStarted(stretchedMs(DefaultWaitMs)));
        ASSERT_TRUE(waitUntil([&] { return m_process.canReadLine(); }));
        ASSERT_EQ(m_process.readLine().trimmed(), QByteArray("ready"));
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(stretchedMs(DefaultWaitMs));
        // The bus lets go of the portal's name only once it sees the connection gone; a request
        // sent before then would wait for an answer that never comes.
        const QString name = QStringLiteral("quillo-stand-in-check");
        {
            QDBusConnection bus = QDBusConnection::connectToBus(m_address, name);
            waitUntil([&] {
                return !bus.isConnected()
                    || !bus.interface()->isServiceRegistered(QStringLiteral("org.freedesktop.portal.Desktop")).value();
            });
        }
        QDBusConnection::disconnectFromBus(name);
    }
    // How many PickColor requests it has printed so far.
    int requestsSeen()
    {
        while (m_process.canReadLine()) {
            const QByteArray line = m_process.readLine().trimmed();
            if (line.startsWith("PickColor")) {
                ++m_requests;
                lastParentWindow = QString::fromUtf8(line.mid(line.indexOf("parent=") + 7));
            }
        }
        return m_requests;
    }
    // The parent window id of the last request seen, as the portal was given it.
    QString lastParentWindow;

private:
    QProcess m_process;
    QString m_address;
    int m_requests = 0;
};
