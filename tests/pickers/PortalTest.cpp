// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The eyedropper through the desktop's colour picker, on a private session bus started here,
// with a stand-in portal of ours on it.
#include "FakeDialogs.h"
#include "PortalBus.h"
#include "TestSupport.h"
#include "app/frmColorRef.h"
#include "forms/TextBox.h"
#include "platform/DesktopColorPortal.h"

#include <QAbstractButton>
#include <QDBusConnection>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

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
        standIn.stop();
    }
    static QString busName() { return QStringLiteral("quillo-test-bus"); }

    void startStandIn(const QStringList &args) { standIn.start(bus.address, args); }
    int requestsSeen() { return standIn.requestsSeen(); }

    PrivateBus bus;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<platform::DesktopColorPortal> portal;
    FakeDialogs dialogs;
    Services services;
    std::unique_ptr<frmColorRef> window;
    StandInPortal standIn;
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
        Answer { "a colour on the portal's own path sent before the reply",
            { QStringLiteral("--own-path"), QStringLiteral("--early") }, 0x00FF8040 },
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
