// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The program's peak memory with an 8192 x 8192 picture zoomed in ten times, against its decoded
// size and the program's own peak without a picture. Drawing never makes a zoomed copy, so the
// peak should stay near the baseline plus one decoded picture.
//   viewer_memory [PICTURE]   without PICTURE, a generated 8192 x 8192 picture
// Exits 1 when the peak exceeds the baseline plus 1.5 times the decoded size.
#include "ViewerSetup.h"

#include <QApplication>
#include <QImageReader>
#include <cstdio>
#include <memory>
#include <sys/resource.h>

using namespace viewerbench;

namespace {

double peakMiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // KiB on Linux
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    auto w = std::make_unique<BenchWindow>();
    frmColorRef &f = w->window;
    QImage target(f.picColor->size(), QImage::Format_RGB32);
    repaint(f, target);
    const double baseline = peakMiB();

    QImage picture;
    if (argc > 1) {
        QImageReader reader(QString::fromLocal8Bit(argv[1]));
        reader.setAllocationLimit(0);
        picture = reader.read();
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read %s: %s\n", argv[1], qPrintable(reader.errorString()));
            return 2;
        }
    } else {
        picture = patternPicture(8192, 8192);
    }
    const double decoded = static_cast<double>(picture.sizeInBytes()) / (1024.0 * 1024.0);
    showAsLoaded(f, picture);
    picture = QImage(); // the image control holds the only copy, as after a load
    repaint(f, target);
    for (int i = 0; i < 10; ++i) {
        f.Image1_MouseDown(forms::LeftButton, 0, 140.0f - f.Image1->Left(), 120.0f - f.Image1->Top());
        repaint(f, target);
    }
    const double peak = peakMiB();
    const double limit = baseline + 1.5 * decoded;
    std::printf("picture %d x %d at zoom %d (%.1f x %.1f shown)\n", f.Image1->Picture().width(),
        f.Image1->Picture().height(), f.ZoomLevel, static_cast<double>(f.Image1->Width()),
        static_cast<double>(f.Image1->Height()));
    std::printf("offset %.1f, %.1f\n", static_cast<double>(f.Image1->Left()), static_cast<double>(f.Image1->Top()));
    std::printf("baseline peak      %8.1f MiB\n", baseline);
    std::printf("decoded picture    %8.1f MiB\n", decoded);
    std::printf("peak, zoomed       %8.1f MiB\n", peak);
    std::printf("peak - baseline    %8.2f x decoded\n", (peak - baseline) / decoded);
    std::printf("peak / (baseline + decoded) %.3f\n", peak / (baseline + decoded));
    std::printf("limit (baseline + 1.5 x decoded) %.1f MiB: %s\n", limit, peak <= limit ? "within" : "EXCEEDED");
    w.reset();
    return peak <= limit ? 0 : 1;
}
