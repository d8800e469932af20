// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/ZoomScroll.h"

#include "forms/Controls.h"
#include "forms/ImageControl.h"
#include "viewer/ZoomMath.h"

namespace viewer {

namespace {

// The zoom's failure rule: a step that fails is skipped and the next one runs.
// The failure ordinary use reaches is the overflow of fitScrolls on a huge overhang.
template <typename Step> void skipOnFailure(Step &&step)
{
    try {
        step();
    } catch (const OverflowError &) { }
}

// The viewport box's outer size in pixels, as a single-precision real.
float widthOf(const QWidget *viewport)
{
    return static_cast<float>(viewport->width());
}
float heightOf(const QWidget *viewport)
{
    return static_cast<float>(viewport->height());
}

} // namespace

void fitScrolls(const ZoomView &view)
{
    const auto fit = [](forms::ScrollBar *bar, float picture, float box) {
        if (picture > box) {
            bar->setEnabled(true);
            // Max before Min: a Min of 1 may then lie above a Max of 0.
            bar->setMax(overhangMax(picture, box));
            bar->setMin(1);
            bar->setSmallChange(1);
            bar->setLargeChange(1);
        } else {
            bar->setEnabled(false);
        }
    };
    fit(view.horizontal, view.picture->Width(), widthOf(view.viewport));
    fit(view.vertical, view.picture->Height(), heightOf(view.viewport));
}

// Every Value assignment below moves the picture through the bar's Change before it returns.
//
// Where the picture ends up smaller than the viewport on an axis, its offset on that axis goes
// to 0, for zooming in and out alike, so a picture that fits is shown whole; the bar is left as
// it is and the final fitScrolls disables it.
bool zoomAt(const ZoomView &view, Int16 button, float X, float Y, std::int32_t twipsX, std::int32_t twipsY,
    std::int32_t &zoomLevel)
{
    forms::ImageControl *image = view.picture;
    forms::ScrollBar *h = view.horizontal;
    forms::ScrollBar *v = view.vertical;
    const float boxWidth = widthOf(view.viewport);
    const float boxHeight = heightOf(view.viewport);
    if (button == forms::LeftButton) {
        if (zoomLevel >= ZoomInCap)
            return false;
        skipOnFailure([&] { image->setWidth(grownSize(image->Width())); });
        skipOnFailure([&] { image->setHeight(grownSize(image->Height())); });
        if (image->Width() < boxWidth) {
            image->setLeft(0);
        } else {
            skipOnFailure([&] { fitScrolls(view); });
            skipOnFailure([&] { h->setValue16(nudgedIn(h->Value(), h->Max(), X, twipsX)); });
        }
        if (image->Height() < boxHeight) {
            image->setTop(0);
        } else {
            skipOnFailure([&] { fitScrolls(view); });
            skipOnFailure([&] { v->setValue16(nudgedIn(v->Value(), v->Max(), Y, twipsY)); });
        }
        ++zoomLevel;
    } else if (button == forms::RightButton) {
        if (image->Width() <= ZoomOutFloor || image->Height() <= ZoomOutFloor)
            return false;
        skipOnFailure([&] { image->setWidth(shrunkSize(image->Width())); });
        skipOnFailure([&] { image->setHeight(shrunkSize(image->Height())); });
        // No fitScrolls first: the nudges are capped by the Max from before this zoom-out.
        if (image->Width() < boxWidth) {
            image->setLeft(0);
        } else {
            skipOnFailure([&] { h->setValue16(nudgedOut(h->Value(), h->Max(), X, twipsX)); });
        }
        if (image->Height() < boxHeight) {
            image->setTop(0);
        } else {
            skipOnFailure([&] { v->setValue16(nudgedOut(v->Value(), v->Max(), Y, twipsY)); });
        }
        --zoomLevel;
    }
    skipOnFailure([&] { fitScrolls(view); });
    return true;
}

} // namespace viewer
