// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/ImageControl.h"
#include "viewer/ZoomMath.h"

namespace {

// The zoom handler's failure rule: a step that fails is skipped and the next one runs.
// The failure ordinary use reaches is the overflow of Set_Scrolls on a huge overhang.
template <typename Step> void skipOnFailure(Step &&step)
{
    try {
        step();
    } catch (const OverflowError &) { }
}

} // namespace

void frmColorRef::wireZoomScroll()
{
    connect(HScroll1, &forms::ScrollBar::Change, this, &frmColorRef::HScroll1_Change);
    connect(HScroll1, &forms::ScrollBar::Scroll, this, &frmColorRef::HScroll1_Scroll);
    connect(VScroll1, &forms::ScrollBar::Change, this, &frmColorRef::VScroll1_Change);
    connect(VScroll1, &forms::ScrollBar::Scroll, this, &frmColorRef::VScroll1_Scroll);
    connect(Image1, &forms::ImageControl::MouseDown, this, &frmColorRef::Image1_MouseDown);
}

void frmColorRef::HScroll1_Change()
{
    HScroll1_Scroll();
}

void frmColorRef::HScroll1_Scroll()
{
    Image1->setLeft(-static_cast<float>(HScroll1->Value()));
}

void frmColorRef::VScroll1_Change()
{
    VScroll1_Scroll();
}

void frmColorRef::VScroll1_Scroll()
{
    Image1->setTop(-static_cast<float>(VScroll1->Value()));
}

// Fits each bar to the picture's overhang over the viewport box, in pixels. An overhang that
// does not fit 16 bits throws OverflowError out of the Max assignment, which ends this at once
// and leaves the rest (the other axis included) as it was; the callers decide what follows.
void frmColorRef::Set_Scrolls()
{
    const auto fit = [](forms::ScrollBar *bar, float picture, float box) {
        if (picture > box) {
            bar->setEnabled(true);
            // Max before Min: a Min of 1 may then lie above a Max of 0.
            bar->setMax(viewer::overhangMax(picture, box));
            bar->setMin(1);
            bar->setSmallChange(1);
            bar->setLargeChange(1);
        } else {
            bar->setEnabled(false);
        }
    };
    fit(HScroll1, Image1->Width(), viewportWidth());
    fit(VScroll1, Image1->Height(), viewportHeight());
}

// The zoom handler. X and Y are the press in the viewport's pixels from the picture's corner.
// Every Value assignment below moves the picture through the bar's Change before it returns.
//
// Where the picture ends up smaller than the viewport on an axis, its offset on that axis goes
// to 0, for zooming in and out alike, so a picture that fits is shown whole; the bar is left as
// it is and the final Set_Scrolls disables it.
void frmColorRef::Image1_MouseDown(Int16 Button, Int16 Shift, float X, float Y)
{
    Q_UNUSED(Shift);
    if (Button == forms::LeftButton) {
        if (ZoomLevel >= viewer::ZoomInCap) {
            m_services.dialogs->beep();
            return;
        }
        skipOnFailure([this] { Image1->setWidth(viewer::grownSize(Image1->Width())); });
        skipOnFailure([this] { Image1->setHeight(viewer::grownSize(Image1->Height())); });
        if (Image1->Width() < viewportWidth()) {
            Image1->setLeft(0);
        } else {
            skipOnFailure([this] { Set_Scrolls(); });
            skipOnFailure(
                [&] { HScroll1->setValue16(viewer::nudgedIn(HScroll1->Value(), HScroll1->Max(), X, TwipsX)); });
        }
        if (Image1->Height() < viewportHeight()) {
            Image1->setTop(0);
        } else {
            skipOnFailure([this] { Set_Scrolls(); });
            skipOnFailure(
                [&] { VScroll1->setValue16(viewer::nudgedIn(VScroll1->Value(), VScroll1->Max(), Y, TwipsY)); });
        }
        ++ZoomLevel;
    } else if (Button == forms::RightButton) {
        if (Image1->Width() <= viewer::ZoomOutFloor || Image1->Height() <= viewer::ZoomOutFloor) {
            m_services.dialogs->beep();
            return;
        }
        skipOnFailure([this] { Image1->setWidth(viewer::shrunkSize(Image1->Width())); });
        skipOnFailure([this] { Image1->setHeight(viewer::shrunkSize(Image1->Height())); });
        // No Set_Scrolls first: the nudges are capped by the Max from before this zoom-out.
        if (Image1->Width() < viewportWidth()) {
            Image1->setLeft(0);
        } else {
            skipOnFailure(
                [&] { HScroll1->setValue16(viewer::nudgedOut(HScroll1->Value(), HScroll1->Max(), X, TwipsX)); });
        }
        if (Image1->Height() < viewportHeight()) {
            Image1->setTop(0);
        } else {
            skipOnFailure(
                [&] { VScroll1->setValue16(viewer::nudgedOut(VScroll1->Value(), VScroll1->Max(), Y, TwipsY)); });
        }
        --ZoomLevel;
    }
    skipOnFailure([this] { Set_Scrolls(); });
}

// The viewport box's outer size in pixels, as a single-precision real.
float frmColorRef::viewportWidth() const
{
    return static_cast<float>(picColor->width());
}
float frmColorRef::viewportHeight() const
{
    return static_cast<float>(picColor->height());
}
