// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The real program's two windows on a laptop's screen, under Xvfb and openbox (the screen's
// size, a panel and the scale factor come from the test's registration): the main window
// centred as at start-up, the workbench opened beside it, neither covering the other where the
// screen has the room (over as little of it as it can where it has not), and every control of
// both, in every section of the workbench, within the screen's available area.
#include "../rom/GameRom.h"
#include "FakeDialogs.h"
#include "QtScreen.h"
#include "TestSupport.h"
#include "WaitForWork.h"
#include "WorkbenchParts.h"
#include "app/frmColorRef.h"
#include "forms/Dialogs.h"
#include "forms/ScrolledPage.h"
#include "pickers/Magnifier.h"
#include "platform/ScreenServices.h"
#include "workbench/PaletteFileCommands.h"
#include "workbench/PictureScanPanel.h"
#include "workbench/RomPanel.h"
#include "workbench/RowStore.h"
#include "workbench/WorkbenchWindow.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QScreen>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace {

QString nameOf(const QWidget *w)
{
    return QString::fromLatin1(w->metaObject()->className()) + QLatin1Char(' ') + w->objectName();
}

// Widgets shown inside a scrolled view may lie beyond it by design; the view itself is checked.
bool insideAScrolledView(const QWidget *w)
{
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(p); area && area->viewport()->isAncestorOf(w))
            return true;
    return false;
}

// Every shown control of `window` lies within `area` and within the window's client area.
void expectEveryControlWithin(const QWidget &window, const QRect &area, const QString &where)
{
    const QRect client(window.mapToGlobal(QPoint(0, 0)), window.size());
    for (const QWidget *w : window.findChildren<QWidget *>()) {
        if (!w->isVisible() || w->window() != &window || insideAScrolledView(w))
            continue;
        const QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
        EXPECT_TRUE(area.contains(r)) << where.toStdString() << ": " << nameOf(w).toStdString() << " at " << r.x()
                                      << "," << r.y() << " " << r.width() << "x" << r.height();
        // The main window's design puts eleven blend cells beyond its client area's edge, where
        // they are never seen; a control partly inside would be cut off.
        if (r.intersects(client)) {
            EXPECT_TRUE(client.contains(r))
                << where.toStdString() << ": " << nameOf(w).toStdString() << " is cut off by its window";
        }
    }
}

std::string text(const QRect &r);

// What of `w` is seen: its rectangle on the screen, cut by each of its parents'.
QRect seenRect(const QWidget *w)
{
    QRect r(w->mapToGlobal(QPoint(0, 0)), w->size());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        r &= QRect(p->mapToGlobal(QPoint(0, 0)), p->size());
    return r;
}

// No shown control of `window` lies over another (a widget within another is no overlap), and
// every swatch of the row lies within the row's strip.
void expectNothingOverlaps(const QWidget &window, const QString &where)
{
    std::vector<const QWidget *> shown;
    for (const QWidget *w : window.findChildren<QWidget *>())
        if (w->isVisible() && w->window() == &window && !seenRect(w).isEmpty())
            shown.push_back(w);
    for (std::size_t i = 0; i < shown.size(); ++i) {
        for (std::size_t j = i + 1; j < shown.size(); ++j) {
            const QWidget *a = shown[i];
            const QWidget *b = shown[j];
            if (a->isAncestorOf(b) || b->isAncestorOf(a))
                continue;
            // A tab bar's two scroll buttons are one control, which Qt lays out a pixel over
            // each other.
            if (a->parentWidget() == b->parentWidget() && qobject_cast<const QTabBar *>(a->parentWidget()))
                continue;
            const QRect both = seenRect(a) & seenRect(b);
            EXPECT_TRUE(both.isEmpty()) << where.toStdString() << ": " << nameOf(a).toStdString() << " and "
                                        << nameOf(b).toStdString() << " share " << text(both) << " ("
                                        << text(seenRect(a)) << " and " << text(seenRect(b)) << ")";
        }
    }
    if (const auto *strip = parts(window).strip(); strip->isVisible()) {
        for (int k = 0; k < 16; ++k)
            EXPECT_TRUE(strip->rect().contains(strip->slotRect(k)))
                << where.toStdString() << ": swatch " << k << " at " << text(strip->slotRect(k)) << " beyond the strip "
                << strip->width() << "x" << strip->height();
    }
}

// The frame of the dialog `open` shows (modal, or the active window otherwise), once the window
// manager has framed it and it has stood still for a while; the dialog is then closed. Now and
// then openbox leaves a dialog that comes right after another unframed: after two seconds its
// place without a frame is taken.
QRect frameOfDialog(const std::function<void()> &open)
{
    QRect frame;
    QTimer poll;
    int still = 0;
    int unframed = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            box = QApplication::activeWindow();
        if (!box || !box->inherits("QDialog"))
            return;
        if (box->frameGeometry() == box->geometry() && ++unframed < 40)
            return;
        if (box->frameGeometry() != frame) {
            frame = box->frameGeometry();
            still = 0;
            return;
        }
        if (++still < 6)
            return;
        poll.stop();
        box->close();
    });
    poll.start(50);
    open();
    // A dialog that is not modal returns at once: it is waited for.
    waitUntil([&] { return !poll.isActive(); });
    poll.stop();
    return frame;
}

std::string text(const QRect &r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x"
        + std::to_string(r.height());
}

class TwoWindowsOnTheScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        services.dialogs = &dialogs;
        services.lendScreen(screen);
        window = std::make_unique<frmColorRef>(services);
        window->Load();
        window->showCentred();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        area = window->screen()->availableGeometry();
        // Centred once the window manager has framed it, as at start-up.
        ASSERT_TRUE(waitUntil([&] {
            const QRect f = window->frameGeometry();
            return f != window->geometry() && std::abs(f.center().x() - area.center().x()) <= 1;
        }));
    }
    void TearDown() override { window.reset(); }

    FakeDialogs dialogs;
    const platform::ScreenServices screen = platform::ScreenServices::forThisSession();
    Services services;
    std::unique_ptr<frmColorRef> window;
    QRect area;
};

TEST_F(TwoWindowsOnTheScreen, TheWorkbenchOpensBesideTheMainWindowAndEveryControlIsOnTheScreen)
{
    window->mnuWorkbench->trigger();
    workbench::WorkbenchWindow &bench = *window->workbench();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bench));
    // The workbench checks its frame again once the window manager has framed it.
    EXPECT_TRUE(
        waitUntil([&] { return bench.frameGeometry() != bench.geometry() && area.contains(bench.frameGeometry()); }));
    processEventsFor(300);
    const QRect main = window->frameGeometry();
    const QRect frame = bench.frameGeometry();
    SCOPED_TRACE(testing::Message() << "screen " << area.width() << "x" << area.height() << " at " << area.y()
                                    << "; main " << main.x() << "," << main.y() << " " << main.width() << "x"
                                    << main.height() << "; workbench " << frame.x() << "," << frame.y() << " "
                                    << frame.width() << "x" << frame.height());
    EXPECT_TRUE(area.contains(main));
    EXPECT_TRUE(area.contains(frame));
    const QSize margins = bench.frameGeometry().size() - bench.size();
    const int least = QLayout::closestAcceptableSize(&bench, QSize(1, 1)).width() + margins.width();
    const int roomLeft = main.left() - area.left();
    const int roomRight = area.right() - main.right();
    if (std::max(roomLeft, roomRight) >= least) {
        EXPECT_FALSE(frame.intersects(main)) << "the workbench covers the main window";
    } else {
        // No room beside it (960 x 540 at twice the scale): over as few of its columns as can
        // be, at the screen's edge on the roomier side. (Placed before the window manager
        // framed it, its frame's margins were taken from the main window's: a few pixels more.)
        EXPECT_GE(frame.width(), least);
        EXPECT_LE(frame.width(), least + 6);
        EXPECT_EQ(
            roomRight >= roomLeft ? frame.right() : frame.left(), roomRight >= roomLeft ? area.right() : area.left());
    }

    expectEveryControlWithin(*window, area, QStringLiteral("main window"));
    // The first layout, in the room beside the main window: the sections as tabs.
    EXPECT_FALSE(bench.sideBySide());
    EXPECT_GE(tabOf(parts(bench).sections(), parts(bench).rowPage()), 0);
    // A laptop's screen (1280 x 720 logical pixels and up, a panel's height taken, at either
    // scale) has the room for every section whole at the opening size: none scrolls.
    const bool laptop = area.width() >= 1280 && area.height() >= 720 - 30;
    for (int i = 0; i < parts(bench).sections()->count(); ++i) {
        parts(bench).sections()->setCurrentIndex(i);
        processEventsFor(50);
        expectEveryControlWithin(bench, area, parts(bench).sections()->tabText(i));
        if (!laptop)
            continue;
        const auto *view = qobject_cast<const forms::ScrolledPage *>(parts(bench).sections()->widget(i));
        ASSERT_NE(view, nullptr) << parts(bench).sections()->tabText(i).toStdString();
        EXPECT_FALSE(view->verticalScrollBar()->isVisible() || view->horizontalScrollBar()->isVisible())
            << parts(bench).sections()->tabText(i).toStdString() << " scrolls at the opening size: shown "
            << view->width() << "x" << view->height() << ", asks for " << view->sizeHint().width() << "x"
            << view->sizeHint().height();
    }
    // Made as large as the screen, the row's section stands beside the others: the row, its
    // magnifier and the ROM's search at once, every control still within the screen.
    // (Made so by hand, not maximized: at scale 2 the window manager's maximized frame may
    // pass the screen's edge by a rounded logical pixel.) A screen of 960 x 540 has the room
    // for neither beside the other: there the sections stay tabs, each within the screen.
    const QRect normal = bench.frameGeometry();
    bench.move(area.topLeft());
    bench.resize(area.size() - margins);
    if (area.width() < 1000) {
        EXPECT_TRUE(waitUntil([&] { return area.contains(bench.frameGeometry()); }));
        processEventsFor(300);
        EXPECT_FALSE(bench.sideBySide());
        for (int i = 0; i < parts(bench).sections()->count(); ++i) {
            parts(bench).sections()->setCurrentIndex(i);
            processEventsFor(50);
            expectEveryControlWithin(
                bench, area, QStringLiteral("as large as the screen: ") + parts(bench).sections()->tabText(i));
        }
        return;
    }
    EXPECT_TRUE(waitUntil([&] { return bench.sideBySide() && area.contains(bench.frameGeometry()); }))
        << "made " << bench.width() << "x" << bench.height() << ", the row asks for "
        << parts(bench).rowView()->sizeHint().width() << "x" << parts(bench).rowView()->sizeHint().height();
    processEventsFor(300);
    EXPECT_EQ(tabOf(parts(bench).sections(), parts(bench).rowPage()), -1);
    for (int i = 0; i < parts(bench).sections()->count(); ++i) {
        parts(bench).sections()->setCurrentIndex(i);
        processEventsFor(50);
        EXPECT_TRUE(parts(bench).rowPage()->isVisible() && parts(bench).sections()->widget(i)->isVisible());
        expectEveryControlWithin(bench, area, QStringLiteral("beside the row: ") + parts(bench).sections()->tabText(i));
    }
    // Back to its size beside the main window: tabs again.
    bench.move(normal.topLeft());
    bench.resize(normal.size() - margins);
    EXPECT_TRUE(
        waitUntil([&] { return !bench.sideBySide() && tabOf(parts(bench).sections(), parts(bench).rowPage()) == 0; }));

    // Where the screen can be read, the magnifier stands in the row's section at its full size.
    bench.showSection(QStringLiteral("Row"));
    processEventsFor(50);
    if (const auto *magnifier = bench.findChild<pickers::Magnifier *>()) {
        EXPECT_TRUE(magnifier->isVisible());
        EXPECT_GE(magnifier->width(), magnifier->minimumSizeHint().width());
        EXPECT_GE(magnifier->height(), magnifier->minimumSizeHint().height());
    }
}

// With 16 colours in the row, nothing lies over anything in any section, at the size the
// workbench opens at, at the smallest it can take and at the largest the screen has room for,
// and at the size it comes back with after the program is started again (the smallest).
TEST_F(TwoWindowsOnTheScreen, NothingOverlapsAtAnySizeWithAFullRow)
{
    const auto openBench = [&]() -> workbench::WorkbenchWindow & {
        window->mnuWorkbench->trigger();
        workbench::WorkbenchWindow &bench = *window->workbench();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bench));
        EXPECT_TRUE(waitUntil([&] { return bench.frameGeometry() != bench.geometry(); }));
        processEventsFor(300);
        return bench;
    };
    const auto expectNothingOverlapsInAnySection = [&](workbench::WorkbenchWindow &bench, const char *name) {
        for (int i = 0; i < parts(bench).sections()->count(); ++i) {
            parts(bench).sections()->setCurrentIndex(i);
            processEventsFor(50);
            expectNothingOverlaps(bench,
                QString::fromLatin1(name) + QLatin1Char(' ') + QString::number(bench.width()) + QLatin1Char('x')
                    + QString::number(bench.height()) + QStringLiteral(", ") + parts(bench).sections()->tabText(i));
        }
    };
    workbench::WorkbenchWindow &bench = openBench();
    std::vector<ColorValue> colors;
    for (int k = 0; k < 16; ++k)
        colors.push_back(static_cast<ColorValue>(0x00081018 * (k + 1)) & 0xFFFFFF);
    ASSERT_TRUE(bench.replaceRow(colors));
    const QSize margins = bench.frameGeometry().size() - bench.size();
    const QSize opening = bench.size();
    expectNothingOverlapsInAnySection(bench, "opening");
    bench.move(area.topLeft());
    bench.resize(area.size() - margins);
    processEventsFor(300);
    expectNothingOverlapsInAnySection(bench, "largest");
    // The least size the layout takes, asked again once the row is a tab (beside the others
    // it asks for more).
    for (int k = 0; k < 2; ++k) {
        bench.resize(QLayout::closestAcceptableSize(&bench, QSize(1, 1)));
        processEventsFor(300);
    }
    EXPECT_LT(bench.height(), opening.height());
    expectNothingOverlapsInAnySection(bench, "smallest");
    for (int run = 1; run <= 2; ++run) {
        window->workbench()->close();
        window.reset();
        SetUp();
        workbench::WorkbenchWindow &again = openBench();
        ASSERT_EQ(again.rowColors().size(), 16U);
        expectNothingOverlapsInAnySection(again, run == 1 ? "restarted" : "restarted twice");
    }
}

// A section that shows more once it has done its work (a hi-res screenshot's palettes found
// in a ROM) scrolls in its own view: the workbench, standing on the screen's bottom edge, keeps
// its size and stays within the screen.
TEST_F(TwoWindowsOnTheScreen, AScanOfAHiResScreenshotNeitherGrowsTheWorkbenchNorPutsItPastTheScreen)
{
    const QString folder = QDir::tempPath();
    const romtest::GameRom made;
    const QString rom = folder + QStringLiteral("/game.sfc");
    {
        QFile file(rom);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(reinterpret_cast<const char *>(made.data.data()), static_cast<qint64>(made.data.size())),
            static_cast<qint64>(made.data.size()));
    }
    // 512 x 448: the game's screen at twice its size, as an emulator saves a hi-res frame.
    const QString picture = folder + QStringLiteral("/hires.png");
    ASSERT_TRUE(qtPicture(romtest::GameScreen::draw(palette::builtInCurve(palette::BuiltInCurve::BitReplication)))
                    .scaled(512, 448)
                    .save(picture));
    window->openImageFile(picture, false);

    window->mnuWorkbench->trigger();
    workbench::WorkbenchWindow &bench = *window->workbench();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bench));
    ASSERT_TRUE(waitUntil([&] { return bench.frameGeometry() != bench.geometry(); }));
    processEventsFor(300);
    const QPoint corner(bench.frameGeometry().x(), area.bottom() + 1 - bench.frameGeometry().height());
    bench.move(corner);
    ASSERT_TRUE(waitUntil([&] { return bench.frameGeometry().topLeft() == corner; }));
    const QSize size = bench.size();

    ASSERT_TRUE(parts(bench).romPanel()->openRom(rom));
    parts(bench).pictureScan()->findAction()->trigger();
    ASSERT_TRUE(waitForWork(parts(bench).pictureScan()->task()));
    ASSERT_GT(parts(bench).pictureScan()->hitList->topLevelItemCount(), 0);
    processEventsFor(300);
    EXPECT_EQ(bench.size(), size);
    EXPECT_TRUE(area.contains(bench.frameGeometry())) << text(bench.frameGeometry());
    // Its first hit chosen, shown in the Preview and Palette sections.
    auto *hits = parts(bench).pictureScan()->hitList;
    hits->setCurrentItem(hits->topLevelItem(0));
    for (int i = 0; i < parts(bench).sections()->count(); ++i) {
        parts(bench).sections()->setCurrentIndex(i);
        processEventsFor(200);
        EXPECT_EQ(bench.size(), size) << parts(bench).sections()->tabText(i).toStdString();
        EXPECT_TRUE(area.contains(bench.frameGeometry()))
            << parts(bench).sections()->tabText(i).toStdString() << " " << text(bench.frameGeometry());
    }

    // A section that asks for more width than the window has (a line that does not wrap): the
    // window grows, and is moved back within the screen.
    auto *wide = new QLabel(QStringLiteral("Wide"));
    bench.addPanel(wide, QStringLiteral("Wide"));
    bench.showSection(QStringLiteral("Wide"));
    bench.move(area.right() + 1 - bench.frameGeometry().width(), bench.frameGeometry().y());
    ASSERT_TRUE(waitUntil([&] { return bench.frameGeometry().right() == area.right(); }));
    wide->setText(
        QString(bench.width() / wide->fontMetrics().horizontalAdvance(QLatin1Char('W')) + 20, QLatin1Char('W')));
    EXPECT_TRUE(waitUntil([&] { return bench.width() > size.width(); }));
    EXPECT_TRUE(waitUntil([&] { return area.contains(bench.frameGeometry()); })) << text(bench.frameGeometry());
}

// The program started again three times: the workbench comes back with exactly its frame and
// its size, each time; kept maximized, it comes back so, and restored from that it lies wholly
// on the screen. The main window's frame is not the workbench's (on Windows a fixed window's
// border is thinner than a sizable one's): here it has none at all.
TEST_F(TwoWindowsOnTheScreen, ThePlaceAndSizeComeBackExactlyAfterEveryRestart)
{
    const auto unframeMain = [&] {
        window->setWindowFlag(Qt::FramelessWindowHint, true);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        processEventsFor(200);
    };
    unframeMain();
    const auto openBench = [&]() -> workbench::WorkbenchWindow & {
        window->mnuWorkbench->trigger();
        workbench::WorkbenchWindow &bench = *window->workbench();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&bench));
        EXPECT_TRUE(waitUntil([&] { return bench.frameGeometry() != bench.geometry(); }));
        // The workbench checks its frame again once framed: the place it settles on is taken.
        processEventsFor(400);
        return bench;
    };
    const auto restart = [&] {
        window->workbench()->close();
        window.reset();
        SetUp();
        unframeMain();
    };
    {
        workbench::WorkbenchWindow &bench = openBench();
        // Its least height (no size below the layout's least, which the window would not keep),
        // and wider than it must be.
        const QSize least = QLayout::closestAcceptableSize(&bench, QSize(1, 1));
        const QSize size(std::max(least.width(), std::min(600, area.width() - 80)), least.height());
        bench.resize(size);
        bench.move(area.topLeft() + QPoint(24, 16));
        ASSERT_TRUE(waitUntil([&] { return bench.frameGeometry().topLeft() == area.topLeft() + QPoint(24, 16); }));
        processEventsFor(200);
    }
    QRect frame = window->workbench()->frameGeometry();
    QSize size = window->workbench()->size();
    for (int run = 1; run <= 3; ++run) {
        SCOPED_TRACE("restart " + std::to_string(run));
        restart();
        workbench::WorkbenchWindow &bench = openBench();
#ifdef _WIN32
        // Under Wine the first start after the size was set comes back one pixel taller (not
        // yet understood); from then on it is kept exactly, with no drift.
        if (run == 1) {
            EXPECT_EQ(bench.frameGeometry().topLeft(), frame.topLeft());
            EXPECT_EQ(bench.size().width(), size.width());
            EXPECT_LE(std::abs(bench.size().height() - size.height()), 1);
            frame = bench.frameGeometry();
            size = bench.size();
            continue;
        }
#endif
        EXPECT_EQ(text(bench.frameGeometry()), text(frame));
        EXPECT_EQ(bench.size(), size);
    }

    window->workbench()->showMaximized();
    ASSERT_TRUE(waitUntil([&] { return window->workbench()->isMaximized(); }));
    processEventsFor(200);
    restart();
    // Its place from before it was maximized lay on a screen that is gone: it is placed anew.
    const QString kept
        = QFileInfo(workbench::RowStore::defaultPath()).absolutePath() + QStringLiteral("/workbench-window.txt");
    QFile file(kept);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.readAll().contains("maximized 1\n"));
    ASSERT_TRUE(file.resize(0));
    file.write("Quillo workbench window 1\nplace 5000 5000 900 500\nmaximized 1\n");
    file.close();
    workbench::WorkbenchWindow &bench = openBench();
    EXPECT_TRUE(waitUntil([&] { return bench.isMaximized(); }));
    bench.showNormal();
    EXPECT_TRUE(waitUntil([&] { return !bench.isMaximized(); }));
    processEventsFor(400);
    EXPECT_TRUE(area.contains(bench.frameGeometry())) << "restored at " << text(bench.frameGeometry());
}

// Every other dialog of both windows, its owner against an edge of the screen (the main window
// at the left, the workbench at the right, both at the bottom), lies within the available area:
// file dialogs, messages, questions, the palette files' choices and the workbench's help.
TEST_F(TwoWindowsOnTheScreen, EveryDialogOfBothWindowsLiesOnTheScreenWhenItsOwnerStandsAtAnEdge)
{
    window->mnuWorkbench->trigger();
    workbench::WorkbenchWindow &bench = *window->workbench();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bench));
    ASSERT_TRUE(waitUntil([&] { return bench.frameGeometry() != bench.geometry(); }));
    processEventsFor(300);
    const auto moveTo = [&](QWidget &w, bool right) {
        const QRect f = w.frameGeometry();
        const QPoint corner(right ? area.right() + 1 - f.width() : area.left(), area.bottom() + 1 - f.height());
        w.move(corner);
        return waitUntil([&] { return w.frameGeometry().topLeft() == corner; });
    };
    ASSERT_TRUE(moveTo(*window, false));
    ASSERT_TRUE(moveTo(bench, true));

    forms::QtDialogs real;
    workbench::QtPaletteFileQuestions questions;
    const QString wide
        = QStringLiteral("A message long enough to be wider than either window, so that it would pass the "
                         "screen's edge if it were only centred over its owner.");
    const std::vector<ColorValue> colors(48, 0x00336699);
    const std::vector<std::pair<const char *, std::function<void(QWidget *)>>> shown {
        { "message",
            [&](QWidget *o) { real.messageBox(o, wide, QStringLiteral("Quillo"), forms::Dialogs::Icon::Warning); } },
        { "Open dialog",
            [&](QWidget *o) { real.showOpen(o, QStringLiteral("Open ROM"), QStringLiteral("All files|*")); } },
        { "Save dialog",
            [&](QWidget *o) {
                real.showSave(
                    o, QStringLiteral("Export Patch"), QStringLiteral("IPS patch|*.ips"), QStringLiteral("game.ips"));
            } },
        { "unsaved-work question", [&](QWidget *o) { real.askSaveChanges(o, wide, QStringLiteral("Quillo")); } },
        { "choice",
            [&](QWidget *o) {
                real.askChoice(o, wide, QStringLiteral("Quillo"),
                    { QStringLiteral("Apply to the File as It Is Now"), QStringLiteral("Save As..."),
                        QStringLiteral("Cancel") });
            } },
        { "palette row chooser", [&](QWidget *o) { questions.chooseRow(o, QStringLiteral("big.pal"), colors); } },
        { "palette kind question",
            [&](QWidget *o) {
                questions.chooseKind(o, QStringLiteral("colors.pal"),
                    { palette::PaletteFileKind::Jasc, palette::PaletteFileKind::RawRgb });
            } },
    };
    for (QWidget *owner : { static_cast<QWidget *>(window.get()), static_cast<QWidget *>(&bench) }) {
        for (const auto &[name, open] : shown) {
            const QRect frame = frameOfDialog([&] { open(owner); });
            EXPECT_FALSE(frame.isEmpty()) << name << " did not show";
            EXPECT_TRUE(area.contains(frame)) << name << " of " << owner->windowTitle().toStdString() << " at "
                                              << text(frame) << ", owner at " << text(owner->frameGeometry());
        }
    }
    const QRect help = frameOfDialog([&] { parts(bench).actHelp()->trigger(); });
    EXPECT_FALSE(help.isEmpty());
    EXPECT_TRUE(area.contains(help)) << "help at " << text(help);
}

} // namespace
