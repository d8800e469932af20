// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/ImageControl.h"

#include <QImage>

// What a successful load does to the viewer, without the file: the picture at its natural
// size, stretched and enabled, the bars fitted, both Values 1, ZoomLevel 0.
inline void showAsLoaded(frmColorRef &f, const QImage &picture)
{
    f.Image1->setStretch(false);
    f.Image1->setPicture(picture);
    f.Image1->setStretch(true);
    f.Image1->setEnabled(true);
    f.Set_Scrolls();
    f.HScroll1->setValue16(1);
    f.VScroll1->setValue16(1);
    f.ZoomLevel = 0;
}
