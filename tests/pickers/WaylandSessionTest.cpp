// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The eyedropper in a Wayland session whose X11 display is XWayland: a headless weston that
// run-test.sh --weston starts, with the program on xcb as it chooses there, and the stand-in
// portal on a private session bus. The headless backend has no pointer device, and a Wayland
// session must not grab the pointer: nothing here grabs it.
#include "FakeDialogs.h"
#include "FakeScreen.h"
#include "PortalBus.h"
#include "TestSupport.h"
#include "X11Input.h"
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/TextBox.h"
#include "platform/DesktopColorPortal.h"
#include "platform/QtScreen.h"
#include "platform/Session.h"
#include "platform/X11Screen.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gtest/gtest.h>
#include <memory>

namespace {

// One private bus for the whole run: the session bus connection, once made by the program's
// first request, lasts as long as the process.
class SessionBusEnvironment final : public ::testing::Environment {
public:
    void SetUp() override
    {
        bus = std::make_unique<PrivateBus>();
        ASSERT_FALSE(bus->address.isEmpty()) << "dbus-daemon did not start";
        qputenv("DBUS_SESSION_BUS_ADDRESS", bus->address.toUtf8());
    }
    void TearDown() override { bus.reset(); }
    static inline std::unique_ptr<PrivateBus> bus;
};
[[maybe_unused]] const ::testing::Environment *const busEnvironment
    = ::testing::AddGlobalTestEnvironment(new SessionBusEnvironment);

// What one 1 x 1 image request on a window gives, on a connection of the test's own.
struct ImageRead {
    std::optional<unsigned long> pixel; // nothing: no image
    int error = Success; // the X error it raised, Success for none
};

int lastXError = Success;
int recordXError(Display *, XErrorEvent *event)
{
    lastXError = event->error_code;
    return 0;
}

ImageRead readPixel(Display *display, unsigned long window, QPoint at)
{
    lastXError = Success;
    XErrorHandler previous = XSetErrorHandler(recordXError);
    XImage *image = XGetImage(display, window, at.x(), at.y(), 1, 1, AllPlanes, ZPixmap);
    XSync(display, False);
    XSetErrorHandler(previous);
    ImageRead read { std::nullopt, lastXError };
    if (image) {
        read.pixel = XGetPixel(image, 0, 0);
        XDestroyImage(image);
    }
    return read;
}

class EyedropperInWaylandSession : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(platform::isWaylandSession());
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "XWayland, as the program chooses";
        ASSERT_TRUE(input.ok());
        services.dialogs = &dialogs;
    }
    void TearDown() override
    {
        window.reset();
        standIn.stop();
    }
    void showWindow()
    {
        window = std::make_unique<frmColorRef>(services);
        window->Load();
        window->showCentred();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }
    // A click on the pick button through the X server, as a user gives it. Weston's window
    // manager frames the window elsewhere than Qt asked, and Qt is not told: the button's
    // place on the root window comes from the server.
    // The press waits until Qt has seen the pointer enter the button, which the window
    // manager may still be framing and moving.
    void clickPickButton()
    {
        QWidget *button = window->cmdPick;
        // The pointer may still stand where an earlier test's button was: leave first, so that
        // the entry seen is this window's, and press only once the frame stays where it is.
        input.moveTo(QPoint(0, 0));
        processEventsFor(20);
        QPoint last(-1, -1);
        ASSERT_TRUE(waitUntil([&] {
            // The window's origin in device pixels; the button's place in it in logical ones.
            const QPoint target = input.originOf(window->winId())
                + button->mapTo(window.get(), button->rect().center()) * window->devicePixelRatio();
            input.moveTo(target);
            processEventsFor(20);
            const bool settled = target == last;
            last = target;
            return settled && button->underMouse();
        })) << "the pointer does not reach the pick button";
        input.press(1);
        input.release(1);
    }
    static QString hexOf(ColorValue c) { return QString::number(c, 16).toUpper(); }

    X11Input input;
    FakeDialogs dialogs;
    Services services;
    std::unique_ptr<frmColorRef> window;
    StandInPortal standIn;
};

// What the X11 path would meet here. The colour is on the screen: the window's own image
// holds it. The root window refuses every read, and Qt's grab, a copy of the root on the
// server, gives a colour nobody saw.
TEST_F(EyedropperInWaylandSession, TheRootWindowCannotBeReadHereWhileThePointerAnswers)
{
    showWindow();
    window->setCurrentColor(0x00FF8040);
    QWidget *viewport = window->picColor;
    const QPoint inWindow = viewport->mapTo(window.get(), viewport->rect().center());
    Display *display = XOpenDisplay(nullptr);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(waitUntil([&] { return readPixel(display, window->winId(), inWindow).pixel == 0x4080FFul; }))
        << "the window does not show its colour (0x00BBGGRR 0x00FF8040 is the pixel 0x4080FF)";

    const QPoint onRoot = input.originOf(window->winId()) + inWindow;
    const QSize root = input.rootSize();
    for (const QPoint at : { QPoint(0, 0), onRoot, QPoint(root.width() - 1, root.height() - 1) }) {
        const ImageRead read = readPixel(display, DefaultRootWindow(display), at);
        char text[80] = {};
        XGetErrorText(display, read.error, text, sizeof text);
        std::cout << "XGetImage of the root at " << at.x() << "," << at.y() << ": "
                  << (read.pixel ? "an image" : "no image") << ", error " << read.error << " (" << text << ")\n";
        EXPECT_FALSE(read.pixel);
        EXPECT_EQ(read.error, BadMatch);
    }
    XCloseDisplay(display);

    const std::optional<ColorValue> grabbed = platform::QtScreenReader().pixelAt(onRoot);
    std::cout << "Qt's grab there: " << (grabbed ? hexOf(*grabbed).toStdString() : std::string("nothing")) << "\n";
    EXPECT_NE(grabbed, std::optional<ColorValue>(0x00FF8040));
    EXPECT_EQ(platform::X11ScreenReader(platform::qtX11Display()).pixelAt(onRoot), std::nullopt)
        << "a refused read must stay a failed read, not take the grab's colour";
    EXPECT_TRUE(platform::X11Pointer(platform::qtX11Display()).position());
}

TEST_F(EyedropperInWaylandSession, ThePickButtonAsksTheDesktopAndTheColourItAnswersBecomesCurrent)
{
    const platform::ScreenServices screen = platform::ScreenServices::forThisSession();
    ASSERT_TRUE(screen.colorPortal);
    ASSERT_FALSE(screen.pointer) << "a Wayland session must not take the X11 path";
    ASSERT_FALSE(screen.screenReader);
    services.lendScreen(screen);
    showWindow();
    ASSERT_NO_FATAL_FAILURE(
        standIn.start(SessionBusEnvironment::bus->address, { QStringLiteral("--color"), QStringLiteral("0,1,0.5") }));

    ASSERT_NO_FATAL_FAILURE(clickPickButton());
    ASSERT_TRUE(waitUntil([&] { return standIn.requestsSeen() == 1; })) << "the portal was not asked";
    EXPECT_EQ(standIn.lastParentWindow, QStringLiteral("x11:") + QString::number(window->windowHandle()->winId(), 16));
    ASSERT_TRUE(waitUntil([&] { return window->currentColor() == 0x0080FF00; }))
        << "current colour " << hexOf(window->currentColor()).toStdString();
    EXPECT_EQ(window->txtVB->Text(), QStringLiteral("80FF00"));
    EXPECT_EQ(window->tmrPick->interval(), 0);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(EyedropperInWaylandSession, WithNoPortalTheUserIsToldOnceAndXWaylandLives)
{
    const platform::ScreenServices screen = platform::ScreenServices::forThisSession();
    services.lendScreen(screen);
    showWindow();
    const ColorValue before = window->currentColor();

    ASSERT_NO_FATAL_FAILURE(clickPickButton());
    ASSERT_TRUE(waitUntil([&] { return dialogs.messages.size() == 1; })) << "the user was not told";
    ASSERT_NO_FATAL_FAILURE(clickPickButton());
    processEventsFor(500);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(window->currentColor(), before);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // The server still answers: nothing took it down.
    X11Input again;
    EXPECT_TRUE(again.ok());
}

// Were the X11 path taken here, its first read would fail: picking ends and the desktop picks.
// The pointer is a stand-in that names a place and grabs nothing.
TEST_F(EyedropperInWaylandSession, AFailedReadOnTheX11PathEndsPickingAndAsksTheDesktop)
{
    FakePointer pointer;
    pointer.at = QPoint(200, 150);
    platform::X11ScreenReader reader(platform::qtX11Display());
    platform::DesktopColorPortal portal;
    services.pointer = &pointer;
    services.screenReader = &reader;
    services.colorPortal = &portal;
    showWindow();
    ASSERT_NO_FATAL_FAILURE(standIn.start(SessionBusEnvironment::bus->address));

    ASSERT_NO_FATAL_FAILURE(clickPickButton());
    ASSERT_TRUE(waitUntil([&] { return pointer.captures == 1; })) << "the click did not start picking";
    ASSERT_TRUE(waitUntil([&] { return standIn.requestsSeen() == 1; })) << "the portal was not asked";
    EXPECT_EQ(window->tmrPick->interval(), 0);
    EXPECT_EQ(pointer.releases, 1);
    EXPECT_TRUE(waitUntil([&] { return window->currentColor() == 0x00FF8040; }))
        << "current colour " << hexOf(window->currentColor()).toStdString();
    EXPECT_TRUE(dialogs.messages.empty());
}

} // namespace
