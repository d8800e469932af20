// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The window under a real X server and window manager: how it is placed, and the two ways the
// program ends, driven with real key presses.
#include "WindowFixture.h"

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWindow>

class WindowLifecycle : public WindowFixture {
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        QObject::connect(window.get(), &frmColorRef::unloaded, [this] {
            ++unloads;
            QCoreApplication::exit(0);
        });
        ASSERT_TRUE(waitUntil([this] { return window->isActiveWindow(); }));
        processEventsFor(200);
    }
    int unloads = 0;
};

TEST_F(WindowLifecycle, IsCentredOnTheScreenWhenFirstShown)
{
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    EXPECT_LE(std::abs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(std::abs(frame.center().y() - screen.center().y()), 1);
}

TEST_F(WindowLifecycle, ClosingThroughTheWindowManagerRunsUnload)
{
    QTimer::singleShot(0, [] { pressKeys({ QStringLiteral("alt+F4") }); });
    EXPECT_TRUE(runEventLoop(10000));
    EXPECT_EQ(unloads, 1);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowLifecycle, ExitFromTheFileMenuEndsWithoutUnload)
{
    bool exited = false;
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&] { exited = true; });
    QTimer::singleShot(0, [] { pressKeys({ QStringLiteral("alt+f"), QStringLiteral("x") }); });
    EXPECT_TRUE(runEventLoop(10000));
    EXPECT_EQ(unloads, 0);
    EXPECT_TRUE(exited);
}

TEST_F(WindowLifecycle, TheWindowManagerCannotResizeIt)
{
    const QSize before = window->size();
    // A resize request as a user's drag would make it; the fixed size hints refuse it.
    window->windowHandle()->resize(before + QSize(100, 100));
    processEventsFor(300);
    EXPECT_EQ(window->size(), before);
}
