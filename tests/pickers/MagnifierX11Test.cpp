// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Screen rectangles, pointer moves, the arrow keys and the magnifier on a real X server, with
// the real services, real input and a window of known colours on every screen. Runs at Qt's
// scale factor 1 and 2, on one screen and on two whose second stands away from the root
// window's top-left (tests/pickers/SplitScreens.cpp; QUILLO_SPLIT_SCREENS is then set).
#include "PaletteWindow.h"
#include "WindowFixture.h"
#include "X11Input.h"
#include "forms/TextBox.h"
#include "pickers/Magnifier.h"
#include "platform/NeighbourhoodReader.h"
#include "platform/QtScreen.h"
#include "platform/X11Screen.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <memory>
#include <vector>

namespace {

using pickers::Magnifier;
constexpr int Half = Magnifier::Side / 2;

class MagnifierOnX11 : public WindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(input.ok());
        const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
        ASSERT_EQ(QGuiApplication::primaryScreen()->devicePixelRatio(), scale) << "the scaled run must really scale";
        const QList<QScreen *> screens = QGuiApplication::screens();
        if (qEnvironmentVariableIsSet("QUILLO_SPLIT_SCREENS")) {
            ASSERT_EQ(screens.size(), 2);
            ASSERT_NE(screens[1]->geometry().topLeft(), QPoint(0, 0));
        }
        // A window of known colours at the top-left of every screen.
        for (QScreen *s : screens) {
            palettes.push_back(std::make_unique<PaletteWindow>(s->geometry().topLeft()));
            palettes.back()->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(palettes.back().get()));
            origins.push_back(input.originOf(palettes.back()->windowHandle()->winId()));
        }

        screen = platform::ScreenServices::forThisSession();
        ASSERT_TRUE(screen.pointer && screen.neighbourhood);
        services.lendScreen(screen);
        WindowFixture::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        magnifier = new Magnifier(*screen.neighbourhood, &host);
        magnifier->follow(window->eyedropperFeed());
        host.setWindowTitle(QStringLiteral("Magnifier"));
        host.resize(magnifier->sizeHint());
        // Below the first screen's palette, clear of it.
        host.move(screens[0]->geometry().topLeft() + QPoint(0, 2 * PaletteWindow::LogicalSize));
        host.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
        // Wait until every palette is on the screen, not only mapped.
        platform::X11ScreenReader reader(platform::qtX11Display());
        for (const QPoint origin : origins)
            ASSERT_TRUE(waitUntil(
                [&] { return reader.readRoot(origin + QPoint(3, 4)) == PaletteWindow::colourAt(QPoint(3, 4)); }));
    }
    void TearDown() override
    {
        WindowFixture::TearDown();
        for (unsigned b : { 1u, 2u, 3u })
            input.release(b);
    }

    bool picking() const { return window->tmrPick->interval() > 0; }
    // Waits until a tick sampled the device pixel `at` of the palette whose top-left is
    // `origin`, and the magnifier shows it.
    ::testing::AssertionResult sampledAt(QPoint origin, QPoint at)
    {
        const QPoint device = origin + at;
        if (!waitUntil(
                [&] { return magnifier->centre() == device && window->currentColor() == PaletteWindow::colourAt(at); }))
            return ::testing::AssertionFailure()
                << "no tick sampled " << device.x() << "," << device.y() << "; the pointer is at "
                << input.pointer().x() << "," << input.pointer().y();
        return ::testing::AssertionSuccess();
    }

    X11Input input;
    std::vector<std::unique_ptr<PaletteWindow>> palettes;
    // The palettes' top-left device pixels.
    std::vector<QPoint> origins;
    platform::ScreenServices screen;
    QWidget host;
    Magnifier *magnifier = nullptr;
};

// Where a rectangle's pixels are expected: the palette's colour at the offset from `origin`,
// or, where `onPalette` says no, opaque or transparent as `readable` says.
struct Expected {
    QPoint origin;
    std::function<bool(QPoint)> onPalette;
    std::function<bool(QPoint)> readable;
};

::testing::AssertionResult holds(const QImage &image, const QRect &rect, const Expected &e)
{
    if (image.size() != rect.size())
        return ::testing::AssertionFailure() << "an image of " << image.width() << "x" << image.height();
    for (int y = 0; y < rect.height(); ++y) {
        for (int x = 0; x < rect.width(); ++x) {
            const QPoint device = rect.topLeft() + QPoint(x, y);
            const QRgb got = image.pixel(x, y);
            if (e.onPalette(device)) {
                if (qAlpha(got) != 255 || platform::colorOfRgb(got) != PaletteWindow::colourAt(device - e.origin))
                    return ::testing::AssertionFailure()
                        << "at " << device.x() << "," << device.y() << " read " << std::hex << got;
            } else if ((qAlpha(got) != 0) != e.readable(device)) {
                return ::testing::AssertionFailure()
                    << "at " << device.x() << "," << device.y() << " alpha " << qAlpha(got);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

TEST_F(MagnifierOnX11, TheReadersReadRectanglesOfKnownPixelsOnEveryScreenCutAtTheEdges)
{
    platform::X11ScreenReader x11(platform::qtX11Display());
    platform::QtScreenReader qt;
    const QRect root(QPoint(0, 0), input.rootSize());
    const auto onScreen = [](QPoint p) {
        for (const QScreen *s : QGuiApplication::screens())
            if (QRect(s->geometry().topLeft(), s->geometry().size() * s->devicePixelRatio()).contains(p))
                return true;
        return false;
    };
    for (const QPoint origin : origins) {
        const QRect palette(origin,
            QSize(PaletteWindow::LogicalSize, PaletteWindow::LogicalSize)
                * QGuiApplication::screenAt(origin)->devicePixelRatio());
        const Expected inPalette { origin, [&](QPoint p) { return palette.contains(p); }, onScreen };
        // Odd places and sizes: at a ratio of 2 they start and end inside Qt's logical pixels.
        for (const QRect &rect : { QRect(origin + QPoint(5, 3), QSize(15, 15)),
                 QRect(origin + QPoint(37, 51), QSize(11, 11)), QRect(origin + QPoint(90, 2), QSize(3, 7)) }) {
            EXPECT_TRUE(holds(x11.readRootRegion(rect), rect, inPalette)) << "direct";
            EXPECT_TRUE(holds(x11.regionAt(rect), rect, inPalette));
            EXPECT_TRUE(holds(qt.regionAt(rect), rect, inPalette)) << "Qt's grab, the fallback";
        }
    }
    // At the root window's edges the part outside is transparent, the rest read.
    const QRect corner(-3, -4, 15, 15);
    const Expected topLeft { origins[0], [](QPoint p) { return p.x() >= 0 && p.y() >= 0; },
        [](QPoint) { return false; } };
    EXPECT_TRUE(holds(x11.regionAt(corner), corner, topLeft));
    EXPECT_TRUE(holds(qt.regionAt(corner), corner, topLeft));
    const QRect far(root.bottomRight() - QPoint(4, 4), QSize(15, 15));
    const Expected bottomRight { {}, [](QPoint) { return false; }, [&](QPoint p) { return root.contains(p); } };
    EXPECT_TRUE(holds(x11.regionAt(far), far, bottomRight));
    EXPECT_TRUE(holds(qt.regionAt(far), far, bottomRight));
    EXPECT_TRUE(x11.readRootRegion(QRect(root.bottomRight() + QPoint(1, 1), QSize(5, 5))).pixel(0, 0) == 0)
        << "a rectangle wholly outside is all transparent";

    if (origins.size() < 2)
        return;
    // Across the two screens' border; Qt reads no pixel of the root window off its screens,
    // the direct read reads them all.
    const QRect across(origins[1] + QPoint(-7, 40), QSize(15, 15));
    const QRect second(origins[1],
        QSize(PaletteWindow::LogicalSize, PaletteWindow::LogicalSize)
            * QGuiApplication::screens()[1]->devicePixelRatio());
    const Expected split { origins[1], [&](QPoint p) { return second.contains(p); }, onScreen };
    EXPECT_TRUE(holds(qt.regionAt(across), across, split));
    const QRect between(origins[1] + QPoint(20, -30), QSize(11, 11));
    ASSERT_FALSE(onScreen(between.topLeft())) << "the split leaves no gap above the second screen";
    EXPECT_TRUE(holds(qt.regionAt(between), between, split));
    EXPECT_TRUE(holds(x11.regionAt(between), between, { origins[1], split.onPalette, [](QPoint) { return true; } }));
}

TEST_F(MagnifierOnX11, WhilePickingTheMagnifierShowsThePixelsAroundTheRealPointerOnEveryScreen)
{
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    ASSERT_TRUE(picking());
    for (const QPoint origin : origins) {
        for (const QPoint at : { QPoint(20, 30), QPoint(41, 27) }) {
            input.moveTo(origin + at);
            ASSERT_TRUE(sampledAt(origin, at));
            const QImage &shown = magnifier->pixels();
            for (int y = 0; y < Magnifier::Side; ++y)
                for (int x = 0; x < Magnifier::Side; ++x)
                    EXPECT_EQ(platform::colorOfRgb(shown.pixel(x, y)),
                        PaletteWindow::colourAt(at + QPoint(x - Half, y - Half)))
                        << x << "," << y;
            // As drawn: the middle square in the sampled colour.
            const QImage drawn = magnifier->grab().toImage();
            const QPoint middle = magnifier->cellRect(Half, Half).center() * drawn.devicePixelRatio();
            EXPECT_EQ(platform::colorOfRgb(drawn.pixel(middle)), PaletteWindow::colourAt(at));
        }
    }
    // A press ends picking; the magnifier keeps what it showed last.
    const QPoint last = magnifier->centre();
    input.press(1);
    input.release(1);
    ASSERT_TRUE(waitUntil([&] { return !picking(); }));
    input.moveTo(origins[0] + QPoint(60, 60));
    processEventsFor(150);
    EXPECT_EQ(magnifier->centre(), last);
}

TEST_F(MagnifierOnX11, WhilePickingTheArrowKeysMoveTheRealPointerByOneDevicePixelOnEveryScreen)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->txtR->setFocus();
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    for (const QPoint origin : origins) {
        input.moveTo(origin + QPoint(30, 30));
        ASSERT_TRUE(sampledAt(origin, QPoint(30, 30)));
        pressKeys({ QStringLiteral("Right"), QStringLiteral("Right"), QStringLiteral("Down"), QStringLiteral("Left"),
            QStringLiteral("Up"), QStringLiteral("Up") });
        // Odd device pixels: at a ratio of 2, places inside Qt's logical pixels.
        EXPECT_TRUE(sampledAt(origin, QPoint(31, 29)));
        EXPECT_EQ(input.pointer(), origin + QPoint(31, 29));
        EXPECT_EQ(window->txtR->text(), QString::number(31)) << "the readouts follow the moved pointer";
    }
    static_cast<QAbstractButton *>(window->cmdPick)->click(); // as the keyboard gives it
    window->picColor_MouseDown(1, 0, 0, 0);
    ASSERT_FALSE(picking());
    const QPoint still = input.pointer();
    window->txtR->setFocus();
    window->txtR->setCursorPosition(0);
    pressKeys({ QStringLiteral("Right") });
    EXPECT_TRUE(waitUntil([&] { return window->txtR->cursorPosition() == 1; })) << "idle, the arrows edit again";
    EXPECT_EQ(input.pointer(), still);
}

TEST_F(MagnifierOnX11, ThePointersMoveToADevicePixel)
{
    platform::X11Pointer x11(platform::qtX11Display());
    platform::QtPointer qt;
    for (const QPoint origin : origins) {
        const qreal ratio = QGuiApplication::screenAt(origin)->devicePixelRatio();
        for (const QPoint at : { QPoint(3, 5), QPoint(40, 41) }) {
            ASSERT_TRUE(x11.moveTo(origin + at));
            EXPECT_EQ(input.pointer(), origin + at);
            EXPECT_EQ(x11.position(), origin + at);
            // Qt names logical pixels only: the first device pixel of the one that holds it.
            ASSERT_TRUE(qt.moveTo(origin + at));
            const int r = static_cast<int>(ratio);
            const QPoint first = origin + QPoint(at.x() / r * r, at.y() / r * r);
            EXPECT_TRUE(waitUntil([&] { return input.pointer() == first; }))
                << "at " << input.pointer().x() << "," << input.pointer().y();
        }
    }
}

} // namespace
