// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The eyedropper under a pointer that never stops, on a real X server (run it through
// tests/run-test.sh --xvfb):
//   eyedropper_load --cpu   10 s of picking while another program moves the pointer every
//                           4 ms over a window of its own, a new colour at every tick; again
//                           over a single colour; and 10 s with a still pointer. For each,
//                           the CPU this process used (getrusage, all its threads) as a
//                           share of one core. Goals: under 1.2% with a new colour at every
//                           tick, under 1% over one colour.
//                           Beside it the X server's CPU over the same 10 s (the server
//                           whose pid run-test.sh exports), which includes the other
//                           program's pointer moves: work moved into the server is not saved.
//                           Then the same over the gradient with the Palette Workbench and
//                           its magnifier shown (goal: under 1.5%), and last Qt's own screen
//                           picker (QColorDialog's "Pick Screen Color") over the gradient, moved
//                           the same way, with the eyedropper's share of it (goal: at most a
//                           fifteenth).
//                           --cpu gradient|flat|still|workbench|qt runs that one alone (for a
//                           profiler).
//   eyedropper_load --soak  10,000 sampled ticks, the pointer moved before each, the event
//                           loop run after each; the resident memory along the way.
//                           Goal: flat after the first 1,000 ticks (under 1 MiB of growth).
//   eyedropper_load --move SECONDS gradient|flat   the other program.
#include "BareX11.h"
#include "ProcessMemory.h"
#include "QuietDialogs.h"
#include "TwoColourWindow.h"
#include "X11Input.h"
#include "app/frmColorRef.h"
#include "pickers/Magnifier.h"
#include "platform/X11Screen.h"
#include "workbench/WorkbenchWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs the event loop, sleeping while there is nothing to do, as the program does.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

double cpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// A path over the other window's gradient, a new colour at every step, or to and fro over
// its left half, all of one colour.
QPoint flatPoint(int i)
{
    return TwoColourWindow::left(i % 80 < 40 ? i % 40 : 39 - i % 40);
}
QPoint pathPoint(int i)
{
    const int x = i % 500 < 250 ? i % 250 : 249 - i % 250;
    const int y = (i / 7) % 500 < 250 ? (i / 7) % 250 : 249 - (i / 7) % 250;
    return TwoColourWindow::gradient() + QPoint(3 + x, 3 + y);
}

// Another program: it shows the window of colours and moves the pointer over it every 4 ms.
int move(int argc, char **argv, int seconds, bool flat)
{
    QApplication app(argc, argv);
    TwoColourWindow other;
    other.show();
    X11Input mover;
    if (!mover.ok())
        return 2;
    int i = 0;
    QTimer step;
    QObject::connect(&step, &QTimer::timeout, &step, [&] {
        mover.moveTo(flat ? flatPoint(i) : pathPoint(i));
        ++i;
    });
    step.setTimerType(Qt::PreciseTimer);
    step.start(4);
    QTimer::singleShot(seconds * 1000, &app, &QCoreApplication::quit);
    std::printf("ready\n");
    std::fflush(stdout);
    return QApplication::exec();
}

struct Quillo {
    explicit Quillo(bool withOther)
    {
        if (withOther)
            other.show();
        screen = platform::ScreenServices::forThisSession();
        services.dialogs = &dialogs;
        services.lendScreen(screen);
        window = std::make_unique<frmColorRef>(services);
        window->Load();
        window->showCentred();
        settle(300);
    }
    TwoColourWindow other;
    QuietDialogs dialogs;
    platform::ScreenServices screen;
    Services services;
    std::unique_ptr<frmColorRef> window;
};

// The CPU this process uses over 10 s of picking, as a share of one core, while another
// program moves the pointer along `path` (nothing: the pointer stands still).
struct Share {
    double percent;
    // The X server's share over the same time; negative when it is not known.
    double server;
    int sampled;
};

// The X server's pid, as run-test.sh exports it; 0 when not known.
long serverPid()
{
    return qEnvironmentVariableIntValue("QUILLO_XSERVER_PID");
}
// `count` tells how many colours were taken so far.
std::optional<Share> measure(const std::function<int()> &count, const char *path)
{
    QProcess mover;
    if (path) {
        mover.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--move"), QStringLiteral("12"), QString::fromLatin1(path) });
        if (!mover.waitForStarted() || !mover.waitForReadyRead(5000))
            return std::nullopt;
    }
    settle(1000);
    const int refreshes = count();
    const double before = cpuSeconds();
    const double serverBefore = serverPid() ? processCpuSeconds(serverPid()) : -1;
    QElapsedTimer wall;
    wall.start();
    settle(10000);
    const double used = cpuSeconds() - before;
    const double serverAfter = serverPid() ? processCpuSeconds(serverPid()) : -1;
    const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
    const int sampled = count() - refreshes;
    if (path)
        mover.waitForFinished(5000);
    const double server = serverBefore >= 0 && serverAfter >= 0 ? 100.0 * (serverAfter - serverBefore) / seconds : -1;
    return Share { 100.0 * used / seconds, server, sampled };
}

void print(const char *what, const Share &share, const char *goal)
{
    std::printf("%-64s %5.2f%% of a core, %4d samples in 10 s%s\n", what, share.percent, share.sampled, goal);
    if (share.server >= 0)
        std::printf("%-64s %5.2f%% of a core\n", "  the X server over the same time", share.server);
}

// Shows the workbench beside the other window, and its magnifier; false when there is none.
bool showWorkbench(Quillo &q)
{
    workbench::WorkbenchWindow *bench = q.window->workbench();
    auto *magnifier = bench ? bench->findChild<pickers::Magnifier *>() : nullptr;
    if (!magnifier)
        return false;
    bench->showAndRaise();
    bench->move(300, 0);
    // Wherever the layout puts the magnifier, in a tab or not.
    for (QWidget *w = magnifier; w && w != bench; w = w->parentWidget())
        if (auto *tabs = qobject_cast<QTabWidget *>(w->parentWidget() ? w->parentWidget()->parentWidget() : nullptr))
            tabs->setCurrentWidget(w);
    // The window of colours stays above, so that the pointer is over it.
    q.other.raise();
    settle(500);
    return magnifier->isVisible();
}

// Qt's own screen picker, over the gradient: the colour dialog's "Pick Screen Color".
std::optional<Share> qtPicker()
{
    QColorDialog dialog;
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    int changes = 0;
    QObject::connect(&dialog, &QColorDialog::currentColorChanged, &dialog, [&] { ++changes; });
    dialog.move(600, 500);
    dialog.show();
    settle(300);
    QPushButton *pick = nullptr;
    for (QPushButton *button : dialog.findChildren<QPushButton *>())
        if (button->text() == QLatin1String("&Pick Screen Color"))
            pick = button;
    if (!pick)
        return std::nullopt;
    pick->click();
    settle(200);
    std::optional<Share> share = measure([&] { return changes; }, "gradient");
    dialog.hide();
    return share;
}

int cpu(const QString &only)
{
    auto wanted = [&](const char *name) { return only.isEmpty() || only == QLatin1String(name); };
    Quillo q(false);
    static_cast<QAbstractButton *>(q.window->cmdPick)->click();
    const auto taken = [&] { return q.window->refreshCount(); };
    bool met = true;
    const struct {
        const char *name;
        const char *what;
        const char *path;
        double goal; // percent of a core; 0: none
    } scenarios[] = {
        { "gradient", "pointer moving every 4 ms, a new colour under it at every tick", "gradient", 1.2 },
        { "flat", "pointer moving every 4 ms over one colour", "flat", 1.0 },
        { "still", "pointer still", nullptr, 0 },
    };
    double gradient = -1;
    for (const auto &s : scenarios) {
        if (!wanted(s.name))
            continue;
        const std::optional<Share> share = measure(taken, s.path);
        if (!share)
            return 2;
        char goal[64] = "";
        if (s.goal > 0)
            std::snprintf(
                goal, sizeof goal, "  (goal < %.1f%%: %s)", s.goal, share->percent < s.goal ? "met" : "MISSED");
        print(s.what, *share, goal);
        if (s.goal > 0 && share->percent >= s.goal)
            met = false;
        if (s.path == scenarios[0].path)
            gradient = share->percent;
    }
    if (wanted("workbench")) {
        if (!showWorkbench(q)) {
            std::fprintf(stderr, "the workbench's magnifier is not shown\n");
            return 2;
        }
        const std::optional<Share> share = measure(taken, "gradient");
        if (!share)
            return 2;
        const bool within = share->percent < 1.5;
        print("the same with the workbench and its magnifier shown", *share,
            within ? "  (goal < 1.5%: met)" : "  (goal < 1.5%: MISSED)");
        met = met && within;
        q.window->workbench()->hide();
    }
    if (wanted("qt")) {
        // Picking ends, as a press would end it, before Qt's picker takes the pointer.
        q.window->picColor_MouseDown(0, 0, 0, 0);
        settle(200);
        const std::optional<Share> share = qtPicker();
        if (!share) {
            std::fprintf(stderr, "Qt's colour dialog has no \"Pick Screen Color\" button\n");
            return 2;
        }
        print("Qt's own screen picker, pointer moving every 4 ms over the gradient", *share, "");
        if (gradient >= 0) {
            const double ratio = gradient / share->percent;
            std::printf("%-64s %5.3f  (goal <= 1/15 = 0.067: %s)\n", "eyedropper / Qt's picker, new colour every tick",
                ratio, ratio <= 1.0 / 15 ? "met" : "MISSED");
            met = met && ratio <= 1.0 / 15;
        }
    }
    return met ? 0 : 1;
}

int soak()
{
    Quillo q(true);
    X11Input mover;
    if (!mover.ok())
        return 2;
    frmColorRef &w = *q.window;
    w.cmdPick_Click();
    w.tmrPick->blockSignals(true); // the ticks below are the only ones
    constexpr int Ticks = 10000;
    long warm = 0, peak = 0;
    const int refreshes = w.refreshCount();
    std::printf("ticks  resident KiB\n");
    std::printf("%5d  %ld\n", 0, residentKiB());
    for (int i = 1; i <= Ticks; ++i) {
        mover.moveTo(i % 2 ? TwoColourWindow::left(i) : TwoColourWindow::right(i));
        w.tmrPick_Timer();
        QCoreApplication::processEvents();
        if (i % 1000 == 0) {
            const long rss = residentKiB();
            std::printf("%5d  %ld\n", i, rss);
            if (i == 1000)
                warm = rss;
            peak = std::max(peak, rss);
        }
    }
    const int sampled = w.refreshCount() - refreshes;
    const long growth = peak - warm;
    std::printf("sampled ticks %d of %d; growth after the first 1000: %ld KiB\n", sampled, Ticks, growth);
    std::printf("goal: flat (under 1024 KiB of growth): %s\n", growth < 1024 ? "met" : "MISSED");
    return growth < 1024 && sampled == Ticks ? 0 : 1;
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList args = [&] {
        QStringList a;
        for (int i = 1; i < argc; ++i)
            a << QString::fromLocal8Bit(argv[i]);
        return a;
    }();
    if (args.size() == 3 && args[0] == QLatin1String("--move"))
        return move(argc, argv, args[1].toInt(), args[2] == QLatin1String("flat"));
    QApplication app(argc, argv);
    if (!platform::qtX11Display()) {
        std::fprintf(stderr, "needs X11: run through tests/run-test.sh --xvfb\n");
        return 2;
    }
    if (args.value(0) == QLatin1String("--cpu"))
        return cpu(args.value(1));
    if (args.value(0) == QLatin1String("--soak"))
        return soak();
    std::fprintf(stderr, "usage: eyedropper_load --cpu [gradient|flat|still|workbench|qt] | --soak\n");
    return 2;
}
