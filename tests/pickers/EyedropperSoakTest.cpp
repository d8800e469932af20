// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Ten thousand ticks with a moving pointer, each with its repaint: every one must sample the
// pixel under the pointer, and (under the sanitizers) nothing may leak.
#include "FakeDialogs.h"
#include "PaletteWindow.h"
#include "ProcessMemory.h"
#include "TestSupport.h"
#include "X11Input.h"
#include "app/frmColorRef.h"
#include "platform/X11Screen.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <cstdio>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

TEST(EyedropperSoak, TenThousandTicksWithAMovingPointerEachSampleThePixelUnderIt)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    X11Input input;
    ASSERT_TRUE(input.ok());
    PaletteWindow palette;
    palette.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));
    const QPoint origin = input.originOf(palette.windowHandle()->winId());

    FakeDialogs dialogs;
    platform::ScreenServices screen = platform::ScreenServices::forThisSession();
    Services services;
    services.dialogs = &dialogs;
    services.lendScreen(screen);
    frmColorRef window(services);
    window.Load();
    window.showCentred();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(waitUntil([&] {
        return platform::X11ScreenReader(platform::qtX11Display()).readRoot(origin + QPoint(1, 1))
            == PaletteWindow::colourAt(QPoint(1, 1));
    }));

    window.cmdPick_Click();
    window.tmrPick->blockSignals(true); // the ticks below are the only ones
    constexpr int Ticks = 10000;
    int wrong = 0;
    long warm = 0;
    for (int i = 1; i <= Ticks; ++i) {
        // A new device pixel every tick: 90 x 90 places, row by row.
        const QPoint p(5 + i % 90, 5 + i / 90 % 90);
        input.moveTo(origin + p);
        window.tmrPick_Timer();
        QCoreApplication::processEvents();
        if (window.currentColor() != PaletteWindow::colourAt(p))
            ++wrong;
        if (i == 1000)
            warm = residentKiB();
    }
    const long end = residentKiB();
    std::printf("resident memory after 1000 ticks %ld KiB, after %d ticks %ld KiB\n", warm, Ticks, end);
    EXPECT_EQ(wrong, 0);
    window.picColor_MouseDown(1, 0, 0, 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

} // namespace
