// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The magnifier following the eyedropper, the reads they share and the arrow keys while
// picking, over fake platform services, offscreen.
#include "pickers/Magnifier.h"
#include "FakeScreen.h"
#include "WindowFixture.h"
#include "color/WordText.h"
#include "forms/Controls.h"
#include "forms/TextBox.h"
#include "pickers/EyedropperFeed.h"
#include "platform/NeighbourhoodReader.h"
#include "workbench/ScreenColors.h"
#include "workbench/WorkbenchWindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QPaintEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <set>

namespace {

using pickers::Magnifier;
constexpr int Half = Magnifier::Side / 2;

ColorValue colourAt(QPoint p)
{
    return (p.x() & 0xFF) | (p.y() & 0xFF) << 8 | 0x42 << 16;
}

class MagnifierOverTheEyedropper : public WindowFixture {
protected:
    void SetUp() override
    {
        services.pointer = &pointer;
        services.screenReader = &shared;
        WindowFixture::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The ticks come from the test alone.
        window->tmrPick->blockSignals(true);
        magnifier.follow(window->eyedropperFeed());
        magnifier.resize(magnifier.sizeHint());
        magnifier.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&magnifier));
    }

    void startPicking() { static_cast<QAbstractButton *>(window->cmdPick)->click(); }
    void endPicking() { window->picColor_MouseDown(forms::LeftButton, 0, 0, 0); }
    void tickAt(QPoint at)
    {
        pointer.at = at;
        window->tmrPick_Timer();
    }
    // The magnifier as drawn, in device pixels of its own.
    QImage drawn() { return magnifier.grab().toImage().convertToFormat(QImage::Format_RGB32); }
    ColorValue drawnAt(const QImage &image, QPoint logical)
    {
        return platform::colorOfRgb(logicalPixel(image, logical));
    }

    FakePointer pointer;
    FakeScreenReader *screen = new FakeScreenReader;
    platform::NeighbourhoodReader shared { std::unique_ptr<platform::ScreenReader>(screen) };
    Magnifier magnifier { shared };
};

TEST_F(MagnifierOverTheEyedropper, EachPixelAroundTheSampledOneIsASquareOfItsColourTheMiddleOneOutlined)
{
    startPicking();
    const QPoint p(40, 60);
    tickAt(p);
    EXPECT_EQ(window->currentColor(), colourAt(p));
    EXPECT_EQ(magnifier.centre(), p);
    ASSERT_EQ(magnifier.pixels().size(), QSize(Magnifier::Side, Magnifier::Side));
    const QImage image = drawn();
    for (int y = 0; y < Magnifier::Side; ++y) {
        for (int x = 0; x < Magnifier::Side; ++x) {
            const QPoint device = p + QPoint(x - Half, y - Half);
            EXPECT_EQ(platform::colorOfRgb(magnifier.pixels().pixel(x, y)), colourAt(device));
            const QRect cell = magnifier.cellRect(x, y);
            EXPECT_EQ(cell.size(), QSize(Magnifier::Cell, Magnifier::Cell));
            // The middle cell's ring: black outside, white inside, its colour within.
            const bool middle = x == Half && y == Half;
            EXPECT_EQ(drawnAt(image, cell.topLeft()), middle ? 0x000000 : colourAt(device)) << x << "," << y;
            EXPECT_EQ(drawnAt(image, cell.topLeft() + QPoint(1, 1)), middle ? 0xFFFFFF : colourAt(device));
            EXPECT_EQ(drawnAt(image, cell.center()), colourAt(device)) << x << "," << y;
            EXPECT_EQ(drawnAt(image, cell.bottomRight()), middle ? 0x000000 : colourAt(device));
        }
    }
    // A line of the grid between neighbours, and around them all.
    const ColorValue line = platform::colorOfRgb(magnifier.palette().color(QPalette::Dark).rgb());
    EXPECT_EQ(magnifier.cellRect(1, 0).left(), magnifier.cellRect(0, 0).right() + 1 + Magnifier::Line);
    EXPECT_EQ(magnifier.cellRect(0, 1).top(), magnifier.cellRect(0, 0).bottom() + 1 + Magnifier::Line);
    for (int i = 0; i < Magnifier::Side; ++i) {
        const QRect cell = magnifier.cellRect(i, i);
        for (const QPoint between : { cell.topLeft() - QPoint(1, 0), cell.topLeft() - QPoint(0, 1),
                 cell.bottomRight() + QPoint(1, 0), cell.bottomRight() + QPoint(0, 1) })
            EXPECT_EQ(drawnAt(image, between), line) << i;
    }
    // Beside the grid, the middle pixel's colour and word.
    EXPECT_EQ(magnifier.colourText(), QStringLiteral("#283C42"));
    EXPECT_EQ(magnifier.wordText(), QStringLiteral("$20E5"));
}

TEST_F(MagnifierOverTheEyedropper, PixelsOffTheScreenAreHatchedNeverAColourNobodySaw)
{
    screen->pixel
        = [](QPoint q) { return q.x() < 0 || q.y() < 0 ? std::nullopt : std::optional<ColorValue>(colourAt(q)); };
    startPicking();
    tickAt(QPoint(2, 0));
    const QImage image = drawn();
    for (int y = 0; y < Magnifier::Side; ++y) {
        for (int x = 0; x < Magnifier::Side; ++x) {
            const QPoint device = QPoint(2, 0) + QPoint(x - Half, y - Half);
            const bool off = device.x() < 0 || device.y() < 0;
            EXPECT_EQ(qAlpha(magnifier.pixels().pixel(x, y)) == 0, off) << x << "," << y;
            if (!off)
                continue;
            // The hatch: the palette's mid colour and the background, nothing else.
            const QRect cell = magnifier.cellRect(x, y);
            std::set<ColorValue> colours;
            for (int cy = cell.top(); cy <= cell.bottom(); ++cy)
                for (int cx = cell.left(); cx <= cell.right(); ++cx)
                    colours.insert(drawnAt(image, QPoint(cx, cy)));
            const std::set<ColorValue> hatch { platform::colorOfRgb(magnifier.palette().color(QPalette::Mid).rgb()),
                platform::colorOfRgb(magnifier.palette().color(QPalette::Window).rgb()) };
            EXPECT_EQ(colours, hatch) << x << "," << y;
        }
    }
}

// The regions the magnifier repaints.
class PaintedRegions final : public QObject {
public:
    explicit PaintedRegions(QWidget *widget) { widget->installEventFilter(this); }
    QRegion all;
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            all += static_cast<QPaintEvent *>(event)->region();
            ++paints;
        }
        return false;
    }
};

// At each sampled tick the grid and the two lines beside it are repainted, nothing else of a
// magnifier that a layout made larger than it asks for; the lines follow the middle pixel.
TEST_F(MagnifierOverTheEyedropper, ATickRepaintsTheGridAndItsLinesAlone)
{
    magnifier.resize(magnifier.sizeHint() + QSize(200, 100));
    startPicking();
    tickAt(QPoint(3, 4));
    processEventsFor(20);
    const QRect grid(magnifier.cellRect(0, 0).topLeft() - QPoint(Magnifier::Line, Magnifier::Line),
        magnifier.cellRect(Magnifier::Side - 1, Magnifier::Side - 1).bottomRight()
            + QPoint(Magnifier::Line, Magnifier::Line));
    PaintedRegions painted(&magnifier);
    for (const QPoint p : { QPoint(10, 20), QPoint(200, 7) }) {
        tickAt(p);
        processEventsFor(20);
        EXPECT_EQ(magnifier.colourText(), QString::fromStdString(rom::colorText(colourAt(p))));
    }
    EXPECT_EQ(painted.paints, 2);
    const QRegion beside = painted.all - grid;
    EXPECT_TRUE(painted.all.contains(grid));
    EXPECT_LE(beside.boundingRect().height(), 2 * magnifier.fontMetrics().lineSpacing());
    EXPECT_LT(beside.boundingRect().right(), magnifier.sizeHint().width());
}

TEST_F(MagnifierOverTheEyedropper, WhileShownATickReadsItsPixelAndTheSquareInOneReadAndWhileHiddenNothingMore)
{
    startPicking();
    tickAt(QPoint(100, 100));
    EXPECT_EQ(screen->regionReads, 1);
    EXPECT_EQ(screen->reads, 0);
    EXPECT_EQ(screen->lastRegion, QRect(100 - Half, 100 - Half, Magnifier::Side, Magnifier::Side));
    // A still pointer reads nothing.
    tickAt(QPoint(100, 100));
    EXPECT_EQ(screen->regionReads, 1);

    EXPECT_EQ(shared.neighbourhood(), Magnifier::Side);
    magnifier.hide();
    EXPECT_EQ(shared.neighbourhood(), 0);
    tickAt(QPoint(120, 130));
    EXPECT_EQ(screen->reads, 1);
    EXPECT_EQ(screen->regionReads, 1);
    EXPECT_EQ(window->currentColor(), colourAt(QPoint(120, 130)));
    EXPECT_EQ(magnifier.centre(), QPoint(100, 100)) << "a hidden magnifier follows nothing";

    // Hidden with its window, likewise; shown again it follows again.
    QWidget host;
    magnifier.setParent(&host);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(magnifier.isHidden());
    magnifier.show();
    tickAt(QPoint(7, 8));
    EXPECT_EQ(magnifier.centre(), QPoint(7, 8));
    EXPECT_EQ(screen->regionReads, 2);
    host.hide();
    tickAt(QPoint(9, 9));
    EXPECT_EQ(screen->regionReads, 2);
    EXPECT_EQ(screen->reads, 2);
    magnifier.setParent(nullptr);
    // Without the eyedropper's window the magnifier still gives the reader back when hidden.
    magnifier.show();
    window.reset();
    EXPECT_EQ(shared.neighbourhood(), Magnifier::Side);
    magnifier.hide();
    EXPECT_EQ(shared.neighbourhood(), 0);
}

TEST_F(MagnifierOverTheEyedropper, TheFeedTellsPickingAndEachSampledPlace)
{
    QSignalSpy picking(window->eyedropperFeed(), &pickers::EyedropperFeed::pickingChanged);
    QSignalSpy sampled(window->eyedropperFeed(), &pickers::EyedropperFeed::sampled);
    startPicking();
    startPicking(); // a second click while picking is no new start
    tickAt(QPoint(5, 6));
    tickAt(QPoint(5, 6));
    tickAt(QPoint(7, 6));
    endPicking();
    ASSERT_EQ(picking.size(), 2);
    EXPECT_EQ(picking[0][0].toBool(), true);
    EXPECT_EQ(picking[1][0].toBool(), false);
    ASSERT_EQ(sampled.size(), 2);
    EXPECT_EQ(sampled[0][0].toPoint(), QPoint(5, 6));
    EXPECT_EQ(sampled[1][0].toPoint(), QPoint(7, 6));

    // A read that fails ends picking (the screen cannot be read here): the feed says so too,
    // and tells no place of it.
    startPicking();
    screen->pixel = [](QPoint) { return std::nullopt; };
    tickAt(QPoint(9, 6));
    EXPECT_EQ(window->tmrPick->interval(), 0);
    ASSERT_EQ(picking.size(), 4);
    EXPECT_EQ(picking[3][0].toBool(), false);
    EXPECT_EQ(sampled.size(), 2);
}

TEST_F(MagnifierOverTheEyedropper, WhilePickingTheArrowKeysMoveThePointerOnePixelAndDoNothingElse)
{
    int leftShortcuts = 0;
    auto *left = new QAction(window.get());
    left->setShortcut(Qt::Key_Left);
    window->addAction(left);
    QObject::connect(left, &QAction::triggered, window.get(), [&] { ++leftShortcuts; });
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    window->txtR->setFocus();
    window->txtR->setCursorPosition(1);
    const QString text = window->txtR->text();

    startPicking();
    pointer.at = QPoint(300, 200);
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        QPoint after;
    };
    for (const Press &press : { Press { Qt::Key_Right, {}, { 301, 200 } }, Press { Qt::Key_Right, {}, { 302, 200 } },
             Press { Qt::Key_Down, {}, { 302, 201 } }, Press { Qt::Key_Left, {}, { 301, 201 } },
             Press { Qt::Key_Up, Qt::ShiftModifier, { 301, 200 } },
             Press { Qt::Key_Left, Qt::ControlModifier, { 300, 200 } } }) {
        QTest::keyClick(window->txtR, press.key, press.modifiers);
        EXPECT_EQ(pointer.at, press.after);
    }
    EXPECT_EQ(pointer.moves, 6);
    EXPECT_EQ(window->txtR->cursorPosition(), 1);
    EXPECT_FALSE(window->txtR->hasSelectedText());
    EXPECT_EQ(window->txtR->text(), text);
    EXPECT_EQ(leftShortcuts, 0);
    // Other keys go where they went.
    QTest::keyClick(window->txtR, Qt::Key_End);
    EXPECT_EQ(window->txtR->cursorPosition(), text.size());
    // Without a known position there is nowhere to move from; the key is still taken.
    pointer.at = std::nullopt;
    QTest::keyClick(window->txtR, Qt::Key_Home);
    QTest::keyClick(window->txtR, Qt::Key_Right);
    EXPECT_EQ(pointer.moves, 6);
    EXPECT_EQ(window->txtR->cursorPosition(), 0);
    // Nor does an arrow reach a shortcut, where the focus lets shortcuts have it.
    pointer.at = QPoint(300, 200);
    window->cmdPick->setFocus();
    QTest::keyClick(window->cmdPick, Qt::Key_Left);
    EXPECT_EQ(leftShortcuts, 0);
    EXPECT_EQ(pointer.at, QPoint(299, 200));

    endPicking();
    QTest::keyClick(window->cmdPick, Qt::Key_Left);
    EXPECT_EQ(leftShortcuts, 1);
    window->txtR->setFocus();
    QTest::keyClick(window->txtR, Qt::Key_Right);
    EXPECT_EQ(window->txtR->cursorPosition(), 1);
    EXPECT_EQ(pointer.moves, 7);
}

TEST(NeighbourhoodReader, TheSquareReadWithAPixelIsHandedOutOnceInsideItAndOnlyFresh)
{
    auto *screen = new FakeScreenReader;
    platform::NeighbourhoodReader reader { std::unique_ptr<platform::ScreenReader>(screen) };
    const QRect square(QPoint(50 - Half, 50 - Half), QSize(Magnifier::Side, Magnifier::Side));

    // Off, a pixel is one read of one pixel.
    EXPECT_EQ(reader.pixelAt(QPoint(50, 50)), colourAt(QPoint(50, 50)));
    EXPECT_EQ(screen->reads, 1);
    EXPECT_EQ(screen->regionReads, 0);

    reader.setNeighbourhood(Magnifier::Side);
    EXPECT_EQ(reader.pixelAt(QPoint(50, 50)), colourAt(QPoint(50, 50)));
    EXPECT_EQ(screen->reads, 1);
    EXPECT_EQ(screen->regionReads, 1);
    EXPECT_EQ(screen->lastRegion, square);
    const QImage part = reader.regionAt(QRect(square.topLeft() + QPoint(1, 2), QSize(3, 3)));
    EXPECT_EQ(screen->regionReads, 1) << "the kept square answers";
    EXPECT_EQ(platform::colorOfRgb(part.pixel(0, 0)), colourAt(square.topLeft() + QPoint(1, 2)));
    reader.regionAt(square);
    EXPECT_EQ(screen->regionReads, 2) << "handed out once";

    // A rectangle beyond the kept square, or asked for too late, is read anew.
    reader.pixelAt(QPoint(50, 50));
    reader.regionAt(square.adjusted(0, 0, 1, 0));
    EXPECT_EQ(screen->regionReads, 4);
    reader.pixelAt(QPoint(50, 50));
    QTest::qWait(40);
    reader.regionAt(square);
    EXPECT_EQ(screen->regionReads, 6);

    // The pixel unread in the square: the backend's own read of the pixel decides.
    screen->pixel = [](QPoint q) { return q == QPoint(50, 50) ? std::nullopt : std::optional<ColorValue>(1); };
    EXPECT_EQ(reader.pixelAt(QPoint(50, 50)), std::nullopt);
    EXPECT_EQ(screen->reads, 2);
    reader.regionAt(square);
    EXPECT_EQ(screen->regionReads, 8) << "a failed square is not kept";

    reader.setNeighbourhood(0);
    reader.pixelAt(QPoint(50, 50));
    EXPECT_EQ(screen->reads, 3);
    EXPECT_EQ(screen->regionReads, 8);
}

// The workbench carries the magnifier where the screen can be read, and it follows picking
// while the workbench is shown.
class WorkbenchMagnifier : public MagnifierOverTheEyedropper {
protected:
    void SetUp() override
    {
        services.neighbourhood = &shared;
        MagnifierOverTheEyedropper::SetUp();
        magnifier.hide();
    }
    Magnifier *inWorkbench() const { return window->workbench()->findChild<Magnifier *>(); }
};

TEST_F(WorkbenchMagnifier, TheWorkbenchsMagnifierFollowsPickingWhileTheWorkbenchIsShown)
{
    ASSERT_NE(inWorkbench(), nullptr);
    window->mnuWorkbench->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->workbench()));
    startPicking();
    tickAt(QPoint(40, 60));
    EXPECT_EQ(inWorkbench()->centre(), QPoint(40, 60));
    EXPECT_EQ(inWorkbench()->pixels().pixel(Half, Half), platform::rgbOf(colourAt(QPoint(40, 60))));
    window->workbench()->hide();
    tickAt(QPoint(41, 60));
    EXPECT_EQ(inWorkbench()->centre(), QPoint(40, 60)); // hidden: it reads nothing
    endPicking();
}

// The workbench's magnifier gives the word the row would: the word of the workbench's screen
// colors, not the main window's rule of dropping the low bits.
TEST_F(WorkbenchMagnifier, ItsWordIsTheWorkbenchsUnderItsScreenColors)
{
    const ColorValue yellow = 0x0000E8FF; // #FFE800
    screen->pixel = [yellow](QPoint) { return std::optional<ColorValue>(yellow); };
    window->mnuWorkbench->trigger();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window->workbench()));
    auto *screenColors = window->workbench()->findChild<workbench::ScreenColors *>();
    ASSERT_NE(screenColors, nullptr);
    startPicking();
    int x = 40;
    for (const palette::BuiltInCurve which : palette::BuiltInCurves) {
        screenColors->chooseBuiltIn(which);
        const palette::ScreenCurve &curve = palette::builtInCurve(which);
        tickAt(QPoint(x++, 60));
        EXPECT_EQ(inWorkbench()->wordText().toStdString(), rom::wordText(curve.wordOf(yellow))) << curve.name();
    }
    endPicking();
}

TEST_F(MagnifierOverTheEyedropper, WhereTheScreenCannotBeReadTheWorkbenchHasNoMagnifier)
{
    EXPECT_EQ(window->workbench()->findChild<Magnifier *>(), nullptr);
}

} // namespace
