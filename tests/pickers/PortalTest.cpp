// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The eyedropper through the desktop's colour picker, on a private session bus started here,
// with a stand-in portal of ours on it.
#include "FakeDialogs.h"
#include "TestSupport.h"
#include "app/frmColorRef.h"
#include "forms/TextBox.h"
#include "platform/DesktopColorPortal.h"

#include <QAbstractButton>
#include <QDBusConnection>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A session bus of the test's own: no service files, so nothing on it starts by itself.
class PrivateBus {
public:
    PrivateBus()
    {
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return;
        file.write("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                   " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                   "<busconfig><type>session</type><listen>unix:dir=");
        file.write(m_dir.path().toUtf8());
        file.write("</listen><auth>EXTERNAL</auth><policy context=\"default\">"
                   "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
                   "<allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--config-file=") + config, QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        if (!m_daemon.waitForStarted(5000))
            return;
        waitUntil([&] { return m_daemon.canReadLine(); }, 5000);
        address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        m_daemon.kill();
        m_daemon.waitForFinished(2000);
    }

    QString address;

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

class DesktopPicker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(bus.address.isEmpty()) << "dbus-daemon did not start";
        connection = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(bus.address, busName()));
        ASSERT_TRUE(connection->isConnected());
        portal = std::make_unique<platform::DesktopColorPortal>(*connection);
        services.dialogs = &dialogs;
        services.colorPortal = portal.get();
        window = std::make_unique<frmColorRef>(services);
        window->Load();
    }
    void TearDown() override
    {
        window.reset();
        portal.reset();
        connection.reset();
        QDBusConnection::disconnectFromBus(busName());
        if (standIn.state() != QProcess::NotRunning) {
            standIn.kill();
            standIn.waitForFinished(2000);
        }
    }
    static QString busName() { return QStringLiteral("quillo-test-bus"); }

    void startStandIn(const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address);
        standIn.setProcessEnvironment(env);
        standIn.start(QStringLiteral(QUILLO_STAND_IN_PORTAL), args);
        ASSERT_TRUE(standIn.waitForStarted(5000));
        ASSERT_TRUE(waitUntil([&] { return standIn.canReadLine(); }));
        ASSERT_EQ(standIn.readLine().trimmed(), QByteArray("ready"));
    }
    // Lines the stand-in printed about the requests it answered.
    int requestsSeen()
    {
        while (standIn.canReadLine())
            if (standIn.readLine().startsWith("PickColor"))
                ++m_requests;
        return m_requests;
    }

    PrivateBus bus;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<platform::DesktopColorPortal> portal;
    FakeDialogs dialogs;
    Services services;
    std::unique_ptr<frmColorRef> window;
    QProcess standIn;
    int m_requests = 0;
};

struct Answer {
    const char *name;
    QStringList args;
    std::optional<ColorValue> colour; // nothing: the current colour stays
};

void PrintTo(const Answer &a, std::ostream *os)
{
    *os << a.name;
}

class DesktopPickerAnswers : public DesktopPicker, public ::testing::WithParamInterface<Answer> { };

TEST_P(DesktopPickerAnswers, TheAnsweredColourBecomesCurrentAndNothingElseChangesIt)
{
    startStandIn(GetParam().args);
    const ColorValue before = window->currentColor();
    const int refreshes = window->refreshCount();
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    EXPECT_EQ(window->tmrPick->interval(), 0) << "no timer and no capture here";
    ASSERT_TRUE(waitUntil([&] { return requestsSeen() == 1; }));

    if (const std::optional<ColorValue> expected = GetParam().colour) {
        ASSERT_TRUE(waitUntil([&] { return window->currentColor() == *expected; }))
            << "current colour " << std::hex << window->currentColor();
        EXPECT_EQ(window->txtVB->Text(), QString::number(*expected, 16).toUpper());
        EXPECT_EQ(window->refreshCount(), refreshes + 1);
    } else {
        processEventsFor(300);
        EXPECT_EQ(window->currentColor(), before);
        EXPECT_EQ(window->refreshCount(), refreshes);
    }
    EXPECT_TRUE(dialogs.messages.empty());

    // The next click is the next request, answered the same way.
    window->setCurrentColor(0x00010203);
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    ASSERT_TRUE(waitUntil([&] { return requestsSeen() == 2; }));
    const ColorValue second = GetParam().colour.value_or(0x00010203);
    EXPECT_TRUE(waitUntil([&] { return window->currentColor() == second; }));
}

INSTANTIATE_TEST_SUITE_P(StandIn, DesktopPickerAnswers,
    ::testing::Values(Answer { "a colour", {}, 0x00FF8040 },
        Answer { "a colour sent before the reply", { QStringLiteral("--early") }, 0x00FF8040 },
        Answer { "a colour on the portal's own path", { QStringLiteral("--own-path") }, 0x00FF8040 },
        Answer { "the extremes", { QStringLiteral("--color"), QStringLiteral("0,1,0.5") }, 0x0080FF00 },
        Answer { "the user cancelled", { QStringLiteral("--cancel") }, std::nullopt },
        Answer { "a colour out of range", { QStringLiteral("--color"), QStringLiteral("1.5,0,0") }, std::nullopt }),
    [](const ::testing::TestParamInfo<Answer> &p) {
        std::string name;
        for (const char *c = p.param.name; *c; ++c)
            if (std::isalnum(static_cast<unsigned char>(*c)))
                name += *c;
        return name;
    });

TEST_F(DesktopPicker, WithNoPortalOnTheBusTheUserIsToldOnceAndNothingTurnsBlack)
{
    const ColorValue before = window->currentColor();
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    ASSERT_TRUE(waitUntil([&] { return dialogs.messages.size() == 1; }));
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    processEventsFor(300);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(window->currentColor(), before);
}

} // namespace
