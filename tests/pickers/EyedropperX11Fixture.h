// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The main window on a real X server with the real pointer and screen services, another window
// of known colours beside it, and real pointer moves and presses through XTest.
#pragma once

#include "FakeDialogs.h"
#include "PaletteWindow.h"
#include "TestSupport.h"
#include "X11Input.h"
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/TextBox.h"
#include "platform/QtScreen.h"
#include "platform/X11Screen.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

class EyedropperOnX11 : public ::testing::Test {
protected:
    // The colour as the hex box shows it.
    static QString hexOf(ColorValue c) { return QString::number(c, 16).toUpper(); }

    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(input.ok());
        palette.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&palette));

        screen = platform::ScreenServices::forThisSession();
        ASSERT_TRUE(screen.pointer && screen.screenReader);
        ASSERT_TRUE(screen.colorPortal) << "the desktop's picker, for when a read fails";
        services.dialogs = &dialogs;
        services.lendScreen(screen);
        window = std::make_unique<frmColorRef>(services);
        window->Load();
        window->showCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        paletteOrigin = input.originOf(palette.windowHandle()->winId());
        // Wait until the palette is on the screen, not only mapped.
        ASSERT_TRUE(waitUntil([&] {
            return platform::X11ScreenReader(platform::qtX11Display()).readRoot(paletteOrigin + QPoint(3, 4))
                == PaletteWindow::colourAt(QPoint(3, 4));
        }));
    }
    void TearDown() override
    {
        window.reset();
        // Let go of any button a failed test left pressed.
        for (unsigned b : { 1u, 2u, 3u })
            input.release(b);
    }

    bool picking() const { return window->tmrPick->interval() > 0; }
    // The device pixel at the centre of a widget.
    static QPoint centreOf(const QWidget *w) { return platform::deviceFromLogical(w->mapToGlobal(w->rect().center())); }
    void click(QPoint at, unsigned button = 1)
    {
        input.moveTo(at);
        processEventsFor(20);
        input.press(button);
        input.release(button);
    }
    void startPickingByClick()
    {
        click(centreOf(window->cmdPick));
        ASSERT_TRUE(waitUntil([&] { return picking(); })) << "the pick button did not start picking";
        ASSERT_EQ(QWidget::mouseGrabber(), window->picColor);
    }
    // Moves to the palette's device pixel `p` and waits for the readouts to show its colour.
    ::testing::AssertionResult followsTo(QPoint p)
    {
        input.moveTo(paletteOrigin + p);
        const ColorValue expected = PaletteWindow::colourAt(p);
        if (!waitUntil([&] { return window->currentColor() == expected && window->txtVB->Text() == hexOf(expected); }))
            return ::testing::AssertionFailure()
                << "at " << p.x() << "," << p.y() << " the readouts show " << window->txtVB->Text().toStdString()
                << ", expected " << hexOf(expected).toStdString();
        return ::testing::AssertionSuccess();
    }

    X11Input input;
    PaletteWindow palette;
    QPoint paletteOrigin;
    FakeDialogs dialogs;
    platform::ScreenServices screen;
    Services services;
    std::unique_ptr<frmColorRef> window;
};
