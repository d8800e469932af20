// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The eyedropper's tick against the bare X11 requests it is made of, side by side in one run,
// on a real X server (run it through tests/run-test.sh --xvfb). Checks the two goals:
//   a sampled tick (pointer query, one-pixel read, colour store, refresh) within 2x of a bare
//   pointer query plus a bare 1 x 1 read; a still tick within 1.2x of a bare pointer query;
//   a sampled tick with the magnifier shown within 1.3x of one without.
#include "BareX11.h"
#include "QuietDialogs.h"
#include "TimeCollector.h"
#include "TwoColourWindow.h"
#include "X11Input.h"
#include "app/frmColorRef.h"
#include "pickers/Magnifier.h"
#include "platform/NeighbourhoodReader.h"
#include "platform/QtScreen.h"
#include "platform/X11Screen.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <memory>

namespace {

struct Setup {
    QuietDialogs dialogs;
    platform::ScreenServices screen;
    Services services;
    std::unique_ptr<frmColorRef> window;
    std::unique_ptr<TwoColourWindow> other;
    std::unique_ptr<X11Input> mover;
    Display *display = nullptr;
    // A window that holds a magnifier following the eyedropper; hidden but where measured.
    std::unique_ptr<QWidget> magnifierHost;
    pickers::Magnifier *magnifier = nullptr;
};
Setup *g = nullptr;

void settle(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void BarePointerQuery(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(barex11::queryPointer(g->display));
}
BENCHMARK(BarePointerQuery);

void BareOnePixelRead(benchmark::State &state)
{
    const QPoint at = TwoColourWindow::left(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(barex11::readPixel(g->display, at));
}
BENCHMARK(BareOnePixelRead);

void BarePointerQueryAndOnePixelRead(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(barex11::readPixel(g->display, barex11::queryPointer(g->display)));
}
BENCHMARK(BarePointerQueryAndOnePixelRead);

// For comparison only: the portable fallback.
void QtGrabWindowOnePixel(benchmark::State &state)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    for (auto _ : state)
        benchmark::DoNotOptimize(screen->grabWindow(0, 10, 10, 1, 1));
}
BENCHMARK(QtGrabWindowOnePixel);

void moveToOtherHalf(int i)
{
    g->mover->moveTo(i % 2 ? TwoColourWindow::left(i) : TwoColourWindow::right(i));
}

// One of two colours that differ in every readout, by turns.
ColorValue otherColour(int i)
{
    return i % 2 ? 0x0056C412 : 0x009A20E8;
}

// Runs the pending repaint, and waits for the server to have drawn it, as it has long done by
// the next tick.
void repaintAndDraw()
{
    QCoreApplication::processEvents();
    barex11::sync(g->display);
}

// The pointer alternates between the two halves of the other window between ticks (outside
// the measured time), so every tick samples and changes every readout.
void sampledTicks(benchmark::State &state)
{
    frmColorRef &w = *g->window;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++i;
        moveToOtherHalf(i);
        // Let the repaint of the previous tick happen, as the event loop would between ticks.
        repaintAndDraw();
        state.ResumeTiming();
        w.tmrPick_Timer();
    }
    state.counters["refreshes"] = static_cast<double>(w.refreshCount());
}

void SampledTick(benchmark::State &state)
{
    sampledTicks(state);
}
// Repeated, and the medians compared, as the two are compared with each other on a machine
// that may be busy with other work.
BENCHMARK(SampledTick)->Repetitions(5);

// The same with the magnifier shown, which reads the pixels around each sampled one.
void SampledTickWithMagnifier(benchmark::State &state)
{
    g->magnifierHost->show();
    settle(200);
    // A place no tick samples, so that a magnifier that does not follow is seen.
    const QPoint nowhere(-100, -100);
    g->magnifier->showAround(nowhere);
    sampledTicks(state);
    if (g->magnifier->centre() != QPoint(g->window->LastPickX, g->window->LastPickY))
        state.SkipWithError("the magnifier did not follow");
    g->magnifierHost->hide();
}
BENCHMARK(SampledTickWithMagnifier)->Repetitions(5);

// For the record of why the magnifier's pixels come with the eyedropper's own read: the same
// with the magnifier reading them in a request of its own.
void SampledTickWithMagnifierReadingApart(benchmark::State &state)
{
    g->magnifierHost->show();
    settle(200);
    g->screen.neighbourhood->setNeighbourhood(0);
    sampledTicks(state);
    g->magnifierHost->hide();
}
BENCHMARK(SampledTickWithMagnifierReadingApart);

// The colour store and refresh alone, the part of a sampled tick that is not X11 requests.
void StoreAndRefresh(benchmark::State &state)
{
    frmColorRef &w = *g->window;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        repaintAndDraw();
        state.ResumeTiming();
        w.setCurrentColor(otherColour(++i));
        w.Update_Readouts();
    }
}
BENCHMARK(StoreAndRefresh);

// For the record of where a picking's CPU goes: the repaint that follows a sampled tick (the
// viewport, the readout boxes), up to the server having drawn it.
void RepaintAfterSampledTick(benchmark::State &state)
{
    frmColorRef &w = *g->window;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++i;
        moveToOtherHalf(i);
        w.tmrPick_Timer();
        state.ResumeTiming();
        repaintAndDraw();
    }
}
BENCHMARK(RepaintAfterSampledTick);

// The same with the magnifier shown: its squares are painted too.
void RepaintAfterSampledTickWithMagnifier(benchmark::State &state)
{
    g->magnifierHost->show();
    settle(200);
    RepaintAfterSampledTick(state);
    g->magnifierHost->hide();
}
BENCHMARK(RepaintAfterSampledTickWithMagnifier);

void RepaintOfTheViewportAlone(benchmark::State &state)
{
    frmColorRef &w = *g->window;
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.setCurrentColor(otherColour(++i));
        state.ResumeTiming();
        repaintAndDraw();
    }
}
BENCHMARK(RepaintOfTheViewportAlone);

void StillTick(benchmark::State &state)
{
    frmColorRef &w = *g->window;
    g->mover->moveTo(TwoColourWindow::left(7));
    w.tmrPick_Timer();
    const int refreshes = w.refreshCount();
    for (auto _ : state)
        w.tmrPick_Timer();
    if (w.refreshCount() != refreshes)
        state.SkipWithError("a still tick sampled");
}
BENCHMARK(StillTick);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Setup setup;
    g = &setup;
    setup.display = platform::qtX11Display();
    if (!setup.display) {
        std::fprintf(stderr, "needs X11: run through tests/run-test.sh --xvfb\n");
        return 2;
    }
    setup.mover = std::make_unique<X11Input>();
    setup.other = std::make_unique<TwoColourWindow>();
    setup.other->show();
    setup.screen = platform::ScreenServices::forThisSession();
    setup.services.dialogs = &setup.dialogs;
    setup.services.lendScreen(setup.screen);
    setup.window = std::make_unique<frmColorRef>(setup.services);
    setup.window->Load();
    setup.window->showCentred();
    setup.magnifierHost = std::make_unique<QWidget>();
    setup.magnifier = new pickers::Magnifier(*setup.screen.neighbourhood, setup.magnifierHost.get());
    setup.magnifier->follow(setup.window->eyedropperFeed());
    setup.magnifierHost->resize(setup.magnifier->sizeHint());
    setup.magnifierHost->move(0, 400);
    settle(300);
    // Picking, as after a click on the button; the timer's own ticks are kept out of the way.
    setup.window->cmdPick_Click();
    setup.window->tmrPick->blockSignals(true);

    TimeCollector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();
    if (collector.errors)
        return 1;

    const auto has = [&](const char *n) { return collector.real.count(n) != 0; };
    bool met = true;
    std::printf("\n");
    if (has("SampledTick") && has("SampledTickWithMagnifier")) {
        const double magnified = collector.real["SampledTickWithMagnifier"] / collector.real["SampledTick"];
        std::printf("sampled tick with the magnifier / without:            %.2f (goal <= 1.3)\n", magnified);
        met = magnified <= 1.3;
        if (has("SampledTickWithMagnifierReadingApart"))
            std::printf("... with the magnifier reading apart / without:     %.2f\n",
                collector.real["SampledTickWithMagnifierReadingApart"] / collector.real["SampledTick"]);
    }
    if (!has("BarePointerQuery") || !has("BareOnePixelRead") || !has("SampledTick") || !has("StillTick"))
        return met ? 0 : 1; // a filtered run: nothing more to compare
    // Real (wall) time: the requests wait for the server, which is most of what they cost.
    const double bare = collector.real["BarePointerQuery"] + collector.real["BareOnePixelRead"];
    const double sampled = collector.real["SampledTick"] / bare;
    const double still = collector.real["StillTick"] / collector.real["BarePointerQuery"];
    std::printf("sampled tick / (bare pointer query + bare 1x1 read): %.2f (goal <= 2.0)\n", sampled);
    std::printf("sampled tick / bare pointer query and read in one:     %.2f\n",
        collector.real["SampledTick"] / collector.real["BarePointerQueryAndOnePixelRead"]);
    std::printf("still tick / bare pointer query:                       %.2f (goal <= 1.2)\n", still);
    if (has("QtGrabWindowOnePixel"))
        std::printf("Qt grabWindow 1x1 / bare 1x1 read:                     %.2f\n",
            collector.real["QtGrabWindowOnePixel"] / collector.real["BareOnePixelRead"]);
    if (has("RepaintAfterSampledTick") && has("RepaintAfterSampledTickWithMagnifier"))
        std::printf("repaint after a sampled tick with the magnifier / without: %.2f\n",
            collector.real["RepaintAfterSampledTickWithMagnifier"] / collector.real["RepaintAfterSampledTick"]);
    return met && sampled <= 2.0 && still <= 1.2 ? 0 : 1;
}
