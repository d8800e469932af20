// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/ImageControl.h"

void frmColorRef::wireZoomScroll()
{
    connect(HScroll1, &forms::ScrollBar::Change, this, &frmColorRef::HScroll1_Change);
    connect(HScroll1, &forms::ScrollBar::Scroll, this, &frmColorRef::HScroll1_Scroll);
    connect(VScroll1, &forms::ScrollBar::Change, this, &frmColorRef::VScroll1_Change);
    connect(VScroll1, &forms::ScrollBar::Scroll, this, &frmColorRef::VScroll1_Scroll);
    connect(Image1, &forms::ImageControl::MouseDown, this, &frmColorRef::Image1_MouseDown);
}

void frmColorRef::HScroll1_Change() { HScroll1_Scroll(); }

void frmColorRef::HScroll1_Scroll() { Image1->setLeft(-static_cast<float>(HScroll1->Value())); }

void frmColorRef::VScroll1_Change() { VScroll1_Scroll(); }

void frmColorRef::VScroll1_Scroll() { Image1->setTop(-static_cast<float>(VScroll1->Value())); }

// Fits each bar to the picture's overhang over the viewport box, in pixels. An overhang that
// does not fit 16 bits throws OverflowError out of the Max assignment, which ends this at once
// and leaves the rest (the other axis included) as it was; the callers decide what follows.
void frmColorRef::Set_Scrolls()
{
    const auto fit = [](forms::ScrollBar *bar, const auto &boxSize, const auto &pictureSize) {
        if (pictureSize() > boxSize()) {
            bar->setEnabled(true);
            // Both sizes are read again, and their difference is exact in double precision.
            bar->setMax(modMisc::NearestInt16(static_cast<double>(pictureSize()) - static_cast<double>(boxSize())));
            bar->setMin(1);
            bar->setSmallChange(1);
            bar->setLargeChange(1);
        } else {
            bar->setEnabled(false);
        }
    };
    fit(
        HScroll1, [this] { return static_cast<float>(picColor->width()); }, [this] { return Image1->Width(); });
    fit(
        VScroll1, [this] { return static_cast<float>(picColor->height()); }, [this] { return Image1->Height(); });
}

void frmColorRef::Image1_MouseDown(Int16, Int16, float, float) {}
