// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The cost of one refresh of the readouts, which the eyedropper runs on every sampled tick,
// and of one keystroke into a channel box, beside the cost of assigning one text box's text.
#include "BenchWindow.h"
#include "forms/TextBox.h"

#include <QTest>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Made after the QApplication and destroyed before it.
std::unique_ptr<BenchWindow> g_window;

BenchWindow &theWindow()
{
    if (!g_window)
        g_window = std::make_unique<BenchWindow>();
    return *g_window;
}

// A refresh from a colour that differs from the last one, as each sampled tick brings.
void BM_UpdateReadouts(benchmark::State &state)
{
    frmColorRef &w = theWindow().window;
    ColorValue color = 0x102030;
    for (auto _ : state) {
        color = (color + 0x010305) & 0xFFFFFF;
        w.setCurrentColor(color);
        w.Update_Readouts();
    }
}
BENCHMARK(BM_UpdateReadouts);

// The same refresh and the window's repaint that shows it, as each sampled tick brings: the
// viewport in the new colour and the five boxes with their new texts and tints.
void BM_UpdateReadoutsShown(benchmark::State &state)
{
    frmColorRef &w = theWindow().window;
    if (!QTest::qWaitForWindowExposed(&w)) {
        state.SkipWithError("the window was never shown");
        return;
    }
    ColorValue color = 0x102030;
    for (auto _ : state) {
        color = (color + 0x010305) & 0xFFFFFF;
        w.setCurrentColor(color);
        w.Update_Readouts();
        QCoreApplication::sendPostedEvents();
    }
}
BENCHMARK(BM_UpdateReadoutsShown);

// One keystroke into txtR that keeps the text canonical: one edit, one refresh.
void BM_ChannelKeystroke(benchmark::State &state)
{
    frmColorRef &w = theWindow().window;
    w.txtR->assignText(QStringLiteral("1"));
    bool typeDigit = true;
    for (auto _ : state) {
        w.txtR->setCursorPosition(static_cast<int>(w.txtR->Text().size()));
        if (typeDigit)
            QTest::keyClick(w.txtR, Qt::Key_2);
        else
            QTest::keyClick(w.txtR, Qt::Key_Backspace);
        typeDigit = !typeDigit;
    }
}
BENCHMARK(BM_ChannelKeystroke);

// The floor both stand on: one changing text assignment of a single box.
void BM_OneTextAssignment(benchmark::State &state)
{
    forms::TextBox box;
    const QString texts[2] = { QStringLiteral("128"), QStringLiteral("64") };
    int i = 0;
    for (auto _ : state)
        box.assignText(texts[i ^= 1]);
}
BENCHMARK(BM_OneTextAssignment);

} // namespace

int main(int argc, char **argv)
{
    return runOffscreenBenchmarks(argc, argv, [] { g_window.reset(); });
}
