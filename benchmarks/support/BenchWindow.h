// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "QuietDialogs.h"
#include "app/frmColorRef.h"

#include <QApplication>
#include <benchmark/benchmark.h>

// The window made and loaded as main() makes it, the start-up Open dialog cancelled.
struct BenchWindow {
    QuietDialogs dialogs;
    Services services { &dialogs };
    frmColorRef window { services };
    BenchWindow()
    {
        window.Load();
        window.show();
    }
};

// The main of a benchmark on the offscreen platform (unless QT_QPA_PLATFORM says otherwise):
// a QApplication around the benchmarks; `teardown` destroys what they made before it goes.
template <typename Teardown> int runOffscreenBenchmarks(int argc, char **argv, Teardown teardown)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    teardown();
    return 0;
}
