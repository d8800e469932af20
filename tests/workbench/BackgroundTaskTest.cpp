// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// Long work off the window's thread: the result comes back whole on the window's thread, the
// strip with Cancel shows only for work that lasts, Escape and new work cancel, and the window
// answers its timers and keys during a long search.
#include "workbench/BackgroundTask.h"
#include "rom/PaletteSearch.h"
#include "rom/RomFile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using workbench::BackgroundTask;

namespace {

// A shown window that holds a line edit and the task under test. `window` comes first because the
// other two are made with it as their parent, and it deletes them when the struct goes. The tests
// start work through `task`, turn the event loop with qWaitFor and then look at what their
// callbacks wrote into locals.
struct TaskWindow {
    QWidget window;
    QLineEdit *edit = new QLineEdit(&window);
    BackgroundTask *task = new BackgroundTask(&window);

    TaskWindow()
    {
        auto *column = new QVBoxLayout(&window);
        column->addWidget(edit);
        column->addWidget(task);
        window.resize(400, 120);
        window.show();
        window.activateWindow();
        (void)QTest::qWaitForWindowActive(&window);
        // The focus is set after the wait for activation. That wait's result is dropped, so a
        // window that is not activated in time does not fail the test here.
        edit->setFocus();
    }
};

// Work that runs until it is told to stop, and says whether it was.
struct UntilStopped {
    // Shared, since the work holds its own pointer to the flag: a worker still looping when this
    // struct is gone writes to live memory. Atomic, since the test reads it on the window's
    // thread.
    std::shared_ptr<std::atomic<bool>> stopped = std::make_shared<std::atomic<bool>>(false);
    std::function<int(files::Progress &)> work() const
    {
        return [stopped = stopped](files::Progress &p) {
            // The loop has no end of its own. The first argument of stopAt runs from 0 to 99 and
            // starts over, so it stays below 100 however long the loop lasts.
            for (std::uint64_t k = 0;; ++k) {
                if (p.stopAt(k % 100, 100)) {
                    *stopped = true;
                    // The value of a stopped run. It must not reach a done callback, and the tests
                    // below check that it does not.
                    return -1;
                }
                // Keeps the loop from filling a core, while a stop is still noticed within a few
                // milliseconds.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        };
    }
};

TEST(BackgroundTask, ResultArrivesWholeOnTheWindowsThreadAndQuickWorkShowsNoStrip)
{
    TaskWindow w;
    std::vector<int> got;
    int calls = 0;
    Qt::HANDLE doneOn = nullptr;
    Qt::HANDLE workOn = nullptr;
    bool everShown = false;
    QTimer watch;
    // Samples the strip while the event loop turns below; a single look at the end would miss a
    // strip that had shown and gone again.
    QObject::connect(&watch, &QTimer::timeout, [&] { everShown = everShown || w.task->isVisible(); });
    watch.start(5);
    w.task->start<std::vector<int>>(
        QStringLiteral("Counting"),
        [&workOn](files::Progress &) {
            // Written on the worker's thread and read by the test only once the done callback has
            // run.
            workOn = QThread::currentThreadId();
            std::vector<int> v(100000);
            for (std::size_t i = 0; i < v.size(); ++i)
                v[i] = static_cast<int>(i);
            return v;
        },
        [&](std::vector<int> v) {
            got = std::move(v);
            doneOn = QThread::currentThreadId();
            ++calls;
        });
    // The test has not turned the event loop since start(), so the task must still count as
    // running, however quick the work was.
    EXPECT_TRUE(w.task->running());
    ASSERT_TRUE(QTest::qWaitFor([&] { return calls > 0; }, 5000));
    // Time for a wrong second call of the callback to arrive and be counted.
    QTest::qWait(50);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(got.size(), 100000u);
    EXPECT_EQ(got.back(), 99999);
    EXPECT_EQ(doneOn, QThread::currentThreadId());
    EXPECT_NE(workOn, QThread::currentThreadId());
    EXPECT_FALSE(w.task->running());
    EXPECT_FALSE(everShown) << "work shorter than the wait shows no strip";
}

TEST(BackgroundTask, LongWorkShowsTheStripAndEscapeOrCancelStopsItWithoutAResult)
{
    for (const bool byKey : { true, false }) {
        TaskWindow w;
        UntilStopped long_;
        bool done = false;
        QElapsedTimer since;
        // Started before the task, so the time measured includes the whole wait before the strip
        // shows and cannot come out shorter than it.
        since.start();
        w.task->start<int>(QStringLiteral("Searching"), long_.work(), [&](int) { done = true; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return w.task->isVisible(); }, 5000));
        EXPECT_GE(since.elapsed(), BackgroundTask::ShowAfterMs);
        // The key goes to the edit, not to the task: Escape has to work from where the user is
        // typing.
        if (byKey)
            QTest::keyClick(w.edit, Qt::Key_Escape);
        else
            QTest::mouseClick(w.task->findChild<QPushButton *>(), Qt::LeftButton);
        // Looked at before the worker is known to have ended: cancelling must free the task at
        // once, even if the work is still in its 2 ms sleep.
        EXPECT_FALSE(w.task->running()) << (byKey ? "Escape" : "Cancel");
        EXPECT_FALSE(w.task->isVisible());
        ASSERT_TRUE(QTest::qWaitFor([&] { return long_.stopped->load(); }, 5000)) << "the work was told to stop";
        // The stopped work has its -1 ready by now; this gives it time to arrive wrongly.
        QTest::qWait(50);
        EXPECT_FALSE(done) << "a cancelled result is dropped";
    }
}

TEST(BackgroundTask, NewWorkCancelsTheRunningOneAndOnlyItsResultArrives)
{
    TaskWindow w;
    UntilStopped first;
    std::vector<int> results;
    w.task->start<int>(QStringLiteral("First"), first.work(), [&](int r) { results.push_back(r); });
    // Lets the first work get under way before the second takes its place.
    QTest::qWait(30);
    w.task->start<int>(
        QStringLiteral("Second"), [](files::Progress &) { return 2; }, [&](int r) { results.push_back(r); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !results.empty(); }, 5000));
    // The second result can come before the first worker notices its stop, so the two are awaited
    // separately.
    ASSERT_TRUE(QTest::qWaitFor([&] { return first.stopped->load(); }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(results, std::vector<int> { 2 });
}

TEST(BackgroundTask, RunAndWaitGivesTheResultWhileTheWindowGoesOnOrNothingWhenCancelled)
{
    TaskWindow w;
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    const std::optional<int> got = w.task->runAndWait<int>(QStringLiteral("Reading"), [](files::Progress &) {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        return 7;
    });
    EXPECT_EQ(got, 7);
    // 150 ms of work leave room for about 30 ticks of 5 ms. Asking for more than 3 allows for a
    // slow machine, while a wait that blocked the window would give none.
    EXPECT_GT(ticks, 3) << "the window's timers ran during the wait";
    EXPECT_FALSE(w.task->running());

    // Escape during the wait: nothing comes back, and the work was told to stop.
    UntilStopped long_;
    // Has to be set before runAndWait, which does not return until the work is done or cancelled;
    // this work does not end by itself.
    QTimer::singleShot(BackgroundTask::ShowAfterMs + 100, w.edit, [&] { QTest::keyClick(w.edit, Qt::Key_Escape); });
    const std::optional<int> none = w.task->runAndWait<int>(QStringLiteral("Reading"), long_.work());
    EXPECT_FALSE(none);
    ASSERT_TRUE(QTest::qWaitFor([&] { return long_.stopped->load(); }, 5000));
}

TEST(BackgroundTask, WorkNeverToBeStoppedShowsNoCancelIgnoresEscapeAndIsWaitedFor)
{
    // A file being written: Escape and new work do not stop it; the new work starts after it.
    TaskWindow w;
    std::vector<QString> order;
    std::atomic<bool> release { false };
    w.task->start<int>(
        QStringLiteral("Saving"),
        [&release](files::Progress &p) {
            while (!release)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            // The stop is asked about only here, after the release. "saved 1" below therefore
            // shows that neither Escape, cancel() nor the new work had asked this one to stop.
            return p.stopAt(1, 1) ? -1 : 1;
        },
        [&](int r) { order.push_back(QStringLiteral("saved %1").arg(r)); }, BackgroundTask::Stop::Never);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.task->isVisible(); }, 5000));
    EXPECT_FALSE(w.task->findChild<QPushButton *>()->isVisible());
    QTest::keyClick(w.edit, Qt::Key_Escape);
    w.task->cancel();
    EXPECT_TRUE(w.task->busyWriting());
    // Set before the second start(): if that call itself waited for the save, a release placed
    // after it would not be reached.
    QTimer::singleShot(100, [&] { release = true; });
    w.task->start<int>(
        QStringLiteral("Finding"), [](files::Progress &) { return 2; },
        [&](int r) { order.push_back(QStringLiteral("found %1").arg(r)); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return order.size() == 2; }, 5000));
    EXPECT_EQ(order, (std::vector<QString> { QStringLiteral("saved 1"), QStringLiteral("found 2") }));
}

TEST(BackgroundTask, TheWindowAnswersTimersAndKeysDuringALongSearch)
{
    // A search of 256 words in windows of 256 with a tolerance over random bytes, repeated
    // until it has run for a good while: the window's timer stays near its interval and a key
    // typed meanwhile lands at once.
    rom::Bytes data(4 * 1024 * 1024);
    // A fixed start gives the same bytes in each run. The top byte is taken because the low bits
    // of such a generator repeat after short periods; the first step gives 1178692198, so the
    // first byte is 0x46.
    std::uint32_t x = 99;
    for (std::uint8_t &b : data) {
        x = x * 1664525u + 1013904223u;
        b = static_cast<std::uint8_t>(x >> 24);
    }
    std::vector<std::uint16_t> picks;
    // The product wraps at 32 bits, and its top 15 bits make a word: k = 0 gives 0, k = 1 gives
    // 0x4F1B and k = 2 gives 0x1E37.
    for (std::uint32_t k = 0; k < 256; ++k)
        picks.push_back(static_cast<std::uint16_t>((k * 2654435761u >> 17) & 0x7FFF));
    rom::SearchOptions options;
    options.anyOrder = true;
    options.window = 256;
    options.tolerance = 2;
    options.minimumMatched = 4;

    TaskWindow w;
    QElapsedTimer clock;
    std::atomic<qint64> searchMs { 0 };
    bool done = false;
    w.task->start<std::size_t>(
        QStringLiteral("Finding"),
        [&](files::Progress &p) {
            QElapsedTimer own;
            own.start();
            std::size_t total = 0;
            while (own.elapsed() < 1500) {
                const rom::SearchResult r = rom::searchPalette(data, picks, options, &p);
                // A cancelled search ends the loop early, and the check of the length below then
                // fails if less than 1000 ms had passed.
                if (r.cancelled)
                    break;
                total += r.total;
            }
            searchMs = own.elapsed();
            return total;
        },
        [&](std::size_t) { done = true; });
    clock.start();
    qint64 last = 0;
    qint64 worstGap = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        // The longest silence between two ticks: ticks at 10, 21 and 60 ms give 39.
        worstGap = std::max(worstGap, now - last);
        last = now;
    });
    timer.start(10);
    qint64 typedAt = -1;
    QTimer::singleShot(300, w.edit, [&] {
        QTest::keyClicks(w.edit, QStringLiteral("ab"));
        typedAt = clock.elapsed();
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return done; }, 60000));
    const qint64 length = searchMs.load();
    ASSERT_GE(length, 1000) << "the search ran long enough to tell";
    // Measured against the search's length, not a fixed limit: in a search of 1500 ms a gap of 299
    // ms passes and one of 300 ms fails.
    EXPECT_LT(worstGap * 5, length) << "worst gap " << worstGap << " ms during a search of " << length << " ms";
    EXPECT_EQ(w.edit->text(), QStringLiteral("ab"));
    EXPECT_GE(typedAt, 0);
    // The keys are due at 300 ms; in a search of 1500 ms they must be in before 750 ms.
    EXPECT_LT(typedAt * 2, length) << "the keys were taken while the search ran";
}

} // namespace
