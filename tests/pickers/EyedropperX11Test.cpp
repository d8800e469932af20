// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The eyedropper on a real X server: the real pointer and screen services, real pointer
// moves and presses, and another window of known colours. Runs at Qt's scale factor 1 and 2.
#include "EyedropperX11Fixture.h"
#include "forms/ImageControl.h"
#include "workbench/WorkbenchWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <array>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <vector>

namespace {

TEST_F(EyedropperOnX11, TheReadoutsFollowThePointerOverAnotherWindowPixelForPixel)
{
    startPickingByClick();
    // Odd device pixels too: at a ratio of 2 they lie between Qt's logical pixels.
    for (QPoint p : { QPoint(10, 20), QPoint(11, 20), QPoint(37, 51), QPoint(38, 52), QPoint(99, 3) })
        EXPECT_TRUE(followsTo(p));
    EXPECT_EQ(window->txtR->Text(), QStringLiteral("99"));
    EXPECT_EQ(window->txtG->Text(), QStringLiteral("3"));
    EXPECT_EQ(window->txtB->Text(), QStringLiteral("153"));
    EXPECT_EQ(window->LastPickX, paletteOrigin.x() + 99);
    EXPECT_EQ(window->LastPickY, paletteOrigin.y() + 3);
}

class EyedropperEndingOnX11 : public EyedropperOnX11, public ::testing::WithParamInterface<unsigned> { };

TEST_P(EyedropperEndingOnX11, APressOutsideTheWindowReachesTheViewportAndEndsPicking)
{
    startPickingByClick();
    ASSERT_TRUE(followsTo(QPoint(40, 41)));
    const int refreshes = window->refreshCount();

    // Over the other window, then (after picking again) over the bare desktop.
    click(paletteOrigin + QPoint(40, 41), GetParam());
    ASSERT_TRUE(waitUntil([&] { return !picking(); })) << "button " << GetParam() << " did not end picking";
    EXPECT_EQ(palette.presses, 0) << "the press went past the grab";
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(window->refreshCount(), refreshes + 1);
    EXPECT_EQ(window->currentColor(), PaletteWindow::colourAt(QPoint(40, 41)));

    startPickingByClick();
    const QPoint desktop(1200 * 1, 900);
    input.moveTo(desktop);
    ASSERT_TRUE(waitUntil([&] { return window->LastPickX == desktop.x() && window->LastPickY == desktop.y(); }));
    click(desktop, GetParam());
    ASSERT_TRUE(waitUntil([&] { return !picking(); }));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    // Presses go where they belong again.
    click(paletteOrigin + QPoint(5, 5), GetParam());
    EXPECT_TRUE(waitUntil([&] { return palette.presses == 1; }));
}

INSTANTIATE_TEST_SUITE_P(LeftMiddleAndRight, EyedropperEndingOnX11, ::testing::Values(1u, 2u, 3u));

TEST_F(EyedropperOnX11, WhilePickingTheScreenShowsTheReadoutsAsTheWindowPaintsThemAfter)
{
    const std::array<QWidget *, 6> readouts { window->picColor, window->txtR, window->txtG, window->txtB, window->txtVB,
        window->Text1 };
    // The readouts as the screen shows them (read on Qt's connection, after its drawing).
    const auto shots = [&] {
        std::vector<QImage> images;
        for (const QWidget *w : readouts)
            images.push_back(onScreen(w));
        return images;
    };
    // The screen shows the viewport in the colour: the corner of its drawing area, which no
    // picture covers here. The readouts are painted in the same pass as the viewport.
    const auto viewportShows = [&](ColorValue colour) {
        const QRgb shown = logicalPixel(onScreen(window->picColor), window->picColor->drawingArea().bottomRight());
        return (shown & 0xFFFFFF) == (qRgb(colour & 0xFF, colour >> 8 & 0xFF, colour >> 16 & 0xFF) & 0xFFFFFF);
    };
    startPickingByClick();
    for (const QPoint p : { QPoint(37, 51), QPoint(99, 3) }) {
        ASSERT_TRUE(followsTo(p));
        ASSERT_TRUE(waitUntil([&] { return viewportShows(PaletteWindow::colourAt(p)); }));
        const std::vector<QImage> during = shots();
        // Picking ends over the same pixel; then the window paints every readout itself.
        click(paletteOrigin + p);
        ASSERT_TRUE(waitUntil([&] { return !picking(); }));
        for (QWidget *w : readouts)
            w->update();
        EXPECT_TRUE(waitUntil([&] { return during == shots(); })) << "at " << p.x() << "," << p.y();
        startPickingByClick();
    }
}

TEST_F(EyedropperOnX11, AClickOnTheButtonWhilePickingKeepsPickingAndTheCaptureWorking)
{
    startPickingByClick();
    static_cast<QAbstractButton *>(window->cmdPick)
        ->click(); // as the keyboard gives it: the mouse's press would end picking
    EXPECT_TRUE(picking());
    EXPECT_TRUE(followsTo(QPoint(21, 22)));
    // Away from every window; the press comes once a tick has sampled there, so that the colour
    // it ends with does not hang on whether a tick comes between the move and the press.
    const QPoint desktop(1000, 800);
    input.moveTo(desktop);
    ASSERT_TRUE(waitUntil([&] { return window->LastPickX == desktop.x() && window->LastPickY == desktop.y(); }));
    const std::optional<ColorValue> there = platform::X11ScreenReader(platform::qtX11Display()).readRoot(desktop);
    ASSERT_TRUE(there);
    click(desktop, 3);
    ASSERT_TRUE(waitUntil([&] { return !picking(); }));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(window->currentColor(), *there);
}

// The timer reads the position itself: motions are not asked of the server while picking.
TEST_F(EyedropperOnX11, CtrlRAddsEachPickedColourToTheRowAndPickingGoesOn)
{
    // As a user sweeps a sprite: the workbench shown beside, Ctrl+R at each colour.
    workbench::WorkbenchWindow &bench = *window->workbench();
    bench.replaceRow({});
    bench.showAndRaise();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bench));
    // The pick button is the main window's, above the workbench where they overlap.
    window->raise();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    startPickingByClick();
    std::vector<ColorValue> expected;
    for (QPoint p : { QPoint(10, 20), QPoint(37, 51), QPoint(38, 51) }) {
        ASSERT_TRUE(followsTo(p));
        pressKeys({ QStringLiteral("ctrl+r") });
        expected.push_back(PaletteWindow::colourAt(p));
        EXPECT_TRUE(waitUntil([&] { return bench.rowColors() == expected; })) << p.x() << "," << p.y();
        EXPECT_TRUE(picking());
        EXPECT_EQ(QWidget::mouseGrabber(), window->picColor);
    }
    EXPECT_TRUE(followsTo(QPoint(60, 61)));
}

TEST_F(EyedropperOnX11, WhilePickingAMovingPointerSendsTheProgramNoMotion)
{
    struct MoveCounter final : QObject {
        int moves = 0;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::MouseMove)
                ++moves;
            return false;
        }
    } counter;
    startPickingByClick();
    qApp->installEventFilter(&counter);
    for (int i = 0; i < 20; ++i) {
        input.moveTo(QPoint(900 + 5 * i, 700 + 3 * i));
        processEventsFor(5);
    }
    ASSERT_TRUE(waitUntil([&] { return window->LastPickX == 995 && window->LastPickY == 757; }));
    EXPECT_EQ(counter.moves, 0);
    qApp->removeEventFilter(&counter);
}

TEST_F(EyedropperOnX11, WhilePickingAPressOverTheEnabledPictureEndsPickingAndDoesNotReachThePicture)
{
    QImage picture(84, 94, QImage::Format_RGB32);
    picture.fill(Qt::green);
    window->Image1->setPicture(picture);
    window->Image1->setEnabled(true);
    int imagePresses = 0;
    QObject::connect(window->Image1, &forms::ImageControl::MouseDown, window.get(),
        [&](Int16, Int16, float, float) { ++imagePresses; });

    startPickingByClick();
    click(platform::deviceFromLogical(window->picColor->mapToGlobal(QPoint(20, 20))));
    ASSERT_TRUE(waitUntil([&] { return !picking(); }));
    EXPECT_EQ(imagePresses, 0);

    // Idle, the picture takes its presses again.
    click(platform::deviceFromLogical(window->picColor->mapToGlobal(QPoint(20, 20))));
    EXPECT_TRUE(waitUntil([&] { return imagePresses == 1; }));
}

TEST_F(EyedropperOnX11, APressOnTheViewportWhileIdleDoesNothing)
{
    const ColorValue before = window->currentColor();
    const int refreshes = window->refreshCount();
    int presses = 0;
    QObject::connect(
        window->picColor, &forms::PictureBox::MouseDown, window.get(), [&](Int16, Int16, float, float) { ++presses; });
    click(centreOf(window->picColor));
    ASSERT_TRUE(waitUntil([&] { return presses == 1; }));
    EXPECT_FALSE(picking());
    EXPECT_EQ(window->refreshCount(), refreshes);
    EXPECT_EQ(window->currentColor(), before);
}

TEST_F(EyedropperOnX11, APointerAtTheTopLeftOnTheFirstTickIsNotSampledUntilItMoves)
{
    ASSERT_EQ(paletteOrigin, QPoint(0, 0));
    input.moveTo(QPoint(0, 0));
    const ColorValue before = window->currentColor();
    ASSERT_NE(before, PaletteWindow::colourAt(QPoint(0, 0)));
    const int refreshes = window->refreshCount();
    static_cast<QAbstractButton *>(window->cmdPick)->click();
    processEventsFor(300); // six ticks
    EXPECT_EQ(window->currentColor(), before);
    EXPECT_EQ(window->refreshCount(), refreshes);
    EXPECT_TRUE(followsTo(QPoint(3, 5)));
}

TEST_F(EyedropperOnX11, TheRealServicesReadTheDevicePixelUnderThePointer)
{
    platform::X11Pointer x11Pointer(platform::qtX11Display());
    platform::X11ScreenReader x11Reader(platform::qtX11Display());
    platform::QtPointer qtPointer;
    platform::QtScreenReader qtReader;
    const qreal ratio = QGuiApplication::primaryScreen()->devicePixelRatio();
    // The scaled variant of this test must really scale.
    EXPECT_EQ(ratio, qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
    for (QPoint p : { QPoint(2, 2), QPoint(37, 51), QPoint(80, 13) }) {
        input.moveTo(paletteOrigin + p);
        EXPECT_EQ(x11Pointer.position(), paletteOrigin + p);
        // Qt's own pointer names only whole logical pixels.
        const std::optional<QPoint> qt = qtPointer.position();
        ASSERT_TRUE(qt);
        EXPECT_LE(std::abs(qt->x() - (paletteOrigin.x() + p.x())), ratio - 1);
        EXPECT_LE(std::abs(qt->y() - (paletteOrigin.y() + p.y())), ratio - 1);

        EXPECT_EQ(x11Reader.readRoot(paletteOrigin + p), PaletteWindow::colourAt(p));
        EXPECT_EQ(x11Reader.pixelAt(paletteOrigin + p), PaletteWindow::colourAt(p));
        EXPECT_EQ(qtReader.pixelAt(paletteOrigin + p), PaletteWindow::colourAt(p)) << "Qt's grab, the fallback";
    }
    const QSize root = input.rootSize();
    EXPECT_EQ(x11Reader.readRoot(QPoint(root.width(), 0)), std::nullopt);
    EXPECT_EQ(x11Reader.readRoot(QPoint(-1, 5)), std::nullopt);
    EXPECT_EQ(qtReader.pixelAt(QPoint(0, root.height())), std::nullopt);
}

} // namespace
