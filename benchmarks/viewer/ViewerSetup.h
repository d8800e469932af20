// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "BenchWindow.h"
#include "ViewerSteps.h"
#include "forms/ImageControl.h"

#include <QImage>

// What the viewer benchmarks share: a picture of their own, the zooming in, and the
// viewport's repaint.
namespace viewerbench {

// A picture of w x h with a pattern in every pixel, so nothing of it is shared or compressed.
inline QImage patternPicture(int w, int h)
{
    QImage picture(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF);
    }
    return picture;
}

// Ten left clicks in the middle of what the viewport shows, as a user zooms into one spot.
inline void zoomInTenTimes(frmColorRef &f)
{
    for (int i = 0; i < 10; ++i) {
        const float x = 140.0f - f.Image1->Left();
        const float y = 120.0f - f.Image1->Top();
        f.Image1_MouseDown(forms::LeftButton, 0, x, y);
    }
}

// One repaint of the whole viewport, as the screen would get it.
inline void repaint(frmColorRef &f, QImage &target)
{
    f.picColor->render(&target);
}

} // namespace viewerbench
