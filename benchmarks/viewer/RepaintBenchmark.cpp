// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// A repaint of the viewport holding an 8192 x 8192 picture zoomed in ten times, beside one of a
// 256 x 224 screenshot at its natural size. Drawing gathers only the pixels on screen, so the
// two should cost about the same.
#include "ViewerSetup.h"

#include <benchmark/benchmark.h>
#include <memory>

using namespace viewerbench;

namespace {

// Made after the QApplication and destroyed before it.
std::unique_ptr<BenchWindow> g_small;
std::unique_ptr<BenchWindow> g_large;

frmColorRef &smallAtZoom0()
{
    if (!g_small) {
        g_small = std::make_unique<BenchWindow>();
        showAsLoaded(g_small->window, patternPicture(256, 224));
    }
    return g_small->window;
}

frmColorRef &largeAtZoom10()
{
    if (!g_large) {
        g_large = std::make_unique<BenchWindow>();
        showAsLoaded(g_large->window, patternPicture(8192, 8192));
        zoomInTenTimes(g_large->window);
    }
    return g_large->window;
}

void run(benchmark::State &state, frmColorRef &f)
{
    QImage target(f.picColor->size(), QImage::Format_RGB32);
    for (auto _ : state) {
        repaint(f, target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.counters["zoom"] = static_cast<double>(f.ZoomLevel);
    state.counters["width"] = static_cast<double>(f.Image1->Width());
}

void BM_RepaintSmallAtZoom0(benchmark::State &state)
{
    run(state, smallAtZoom0());
}
BENCHMARK(BM_RepaintSmallAtZoom0);

void BM_RepaintLargeAtZoom10(benchmark::State &state)
{
    run(state, largeAtZoom10());
}
BENCHMARK(BM_RepaintLargeAtZoom10);

// The same picture scrolled as far as the bars reach: the cost does not depend on where.
void BM_RepaintLargeAtZoom10ScrolledToTheEnd(benchmark::State &state)
{
    frmColorRef &f = largeAtZoom10();
    const Int16 h = f.HScroll1->Value();
    const Int16 v = f.VScroll1->Value();
    f.HScroll1->setValue16(f.HScroll1->Max());
    f.VScroll1->setValue16(f.VScroll1->Max());
    run(state, f);
    f.HScroll1->setValue16(h);
    f.VScroll1->setValue16(v);
}
BENCHMARK(BM_RepaintLargeAtZoom10ScrolledToTheEnd);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [] {
        g_small.reset();
        g_large.reset();
    });
}
