// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The real program's two windows on a laptop's screen, under Xvfb and openbox (the screen's
// size, a panel and the scale factor come from the test's registration): the main window
// centred as at start-up, the workbench opened beside it, neither covering the other, and every
// control of both, in every section of the workbench, within the screen's available area.
#include "FakeDialogs.h"
#include "TestSupport.h"
#include "app/frmColorRef.h"
#include "forms/Dialogs.h"
#include "platform/ScreenServices.h"
#include "workbench/Magnifier.h"
#include "workbench/WorkbenchWindow.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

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
    EXPECT_FALSE(frame.intersects(main)) << "the workbench covers the main window";

    expectEveryControlWithin(*window, area, QStringLiteral("main window"));
    for (int i = 0; i < bench.sections->count(); ++i) {
        bench.sections->setCurrentIndex(i);
        processEventsFor(50);
        expectEveryControlWithin(bench, area, bench.sections->tabText(i));
    }
    // A message of the workbench, which stands against the screen's edge, lies on the screen too.
    QRect message;
    QTimer poll;
    int framed = 0;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box || box->frameGeometry() == box->geometry() || ++framed < 5)
            return;
        message = box->frameGeometry();
        box->close();
    });
    poll.start(50);
    forms::QtDialogs().messageBox(&bench,
        QStringLiteral("A message long enough to be wider than the room the workbench leaves at the edge of the "
                       "screen, so that it would pass the edge if it were only centred over the workbench."),
        QStringLiteral("Palette Workbench"), forms::Dialogs::Icon::Information);
    poll.stop();
    EXPECT_TRUE(area.contains(message)) << message.x() << "," << message.y() << " " << message.width() << "x"
                                        << message.height();

    // Where the screen can be read, the magnifier stands in the row's section at its full size.
    bench.showSection(QStringLiteral("Row"));
    processEventsFor(50);
    if (const auto *magnifier = bench.findChild<workbench::Magnifier *>()) {
        EXPECT_TRUE(magnifier->isVisible());
        EXPECT_GE(magnifier->width(), magnifier->minimumSizeHint().width());
        EXPECT_GE(magnifier->height(), magnifier->minimumSizeHint().height());
    }
}

} // namespace
