// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The eyedropper under a pointer that never stops, on a real X server (run it through
// tests/run-test.sh --xvfb):
//   eyedropper_load --cpu   10 s of picking while another program moves the pointer every
//                           4 ms over a window of its own, a new colour at every tick; again
//                           over a single colour; and 10 s with a still pointer. For each,
//                           the CPU this process used (getrusage, all its threads) as a
//                           share of one core. Goal: under 1% while the pointer moves.
//                           Beside it the X server's CPU over the same 10 s (the server
//                           whose pid run-test.sh exports), which includes the other
//                           program's pointer moves: work moved into the server is not saved.
//                           --cpu gradient|flat|still runs that one alone (for a profiler).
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
#include "platform/X11Screen.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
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
std::optional<Share> measure(Quillo &q, const char *path)
{
    QProcess mover;
    if (path) {
        mover.start(QCoreApplication::applicationFilePath(),
            { QStringLiteral("--move"), QStringLiteral("12"), QString::fromLatin1(path) });
        if (!mover.waitForStarted() || !mover.waitForReadyRead(5000))
            return std::nullopt;
    }
    settle(1000);
    const int refreshes = q.window->refreshCount();
    const double before = cpuSeconds();
    const double serverBefore = serverPid() ? processCpuSeconds(serverPid()) : -1;
    QElapsedTimer wall;
    wall.start();
    settle(10000);
    const double used = cpuSeconds() - before;
    const double serverAfter = serverPid() ? processCpuSeconds(serverPid()) : -1;
    const double seconds = static_cast<double>(wall.elapsed()) / 1000.0;
    const int sampled = q.window->refreshCount() - refreshes;
    if (path)
        mover.waitForFinished(5000);
    const double server = serverBefore >= 0 && serverAfter >= 0 ? 100.0 * (serverAfter - serverBefore) / seconds : -1;
    return Share { 100.0 * used / seconds, server, sampled };
}

int cpu(const QString &only)
{
    Quillo q(false);
    static_cast<QAbstractButton *>(q.window->cmdPick)->click();
    bool met = true;
    const struct {
        const char *what;
        const char *path;
        bool goal;
    } scenarios[] = {
        { "pointer moving every 4 ms, a new colour under it at every tick", "gradient", true },
        { "pointer moving every 4 ms over one colour", "flat", true },
        { "pointer still", nullptr, false },
    };
    for (const auto &s : scenarios) {
        if (!only.isEmpty() && only != QLatin1String(s.path ? s.path : "still"))
            continue;
        const std::optional<Share> share = measure(q, s.path);
        if (!share)
            return 2;
        std::printf("%-64s %5.2f%% of a core, %3d sampled ticks in 10 s%s\n", s.what, share->percent, share->sampled,
            s.goal ? (share->percent < 1.0 ? "  (goal < 1%: met)" : "  (goal < 1%: MISSED)") : "");
        if (share->server >= 0)
            std::printf("%-64s %5.2f%% of a core\n", "  the X server over the same time", share->server);
        if (s.goal && share->percent >= 1.0)
            met = false;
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
    std::fprintf(stderr, "usage: eyedropper_load --cpu | --soak\n");
    return 2;
}
