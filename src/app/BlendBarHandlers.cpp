// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The blend bar's handlers: the anchors take the current colour, a cell makes its colour
// current, and the window paints the bump frames around the anchors and the column of cells.
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "pickers/BlendBar.h"

#include <QPainter>

void frmColorRef::wireBlendBar()
{
    for (int i = 0; i < static_cast<int>(picAnchor.size()); ++i)
        connect(picAnchor[i], &forms::PictureBox::Click, this, [this, i] { picAnchor_Click(i); });
    for (int i = 0; i < static_cast<int>(lblBlend.size()); ++i)
        connect(lblBlend[i], &forms::Label::Click, this, [this, i] { lblBlend_Click(i); });
    pickers::paintUnderChildren(clientArea(), [this](QPainter &painter) { Form_Paint(painter); });
}

void frmColorRef::Fill_BlendBar()
{
    pickers::fillBlendCells(picAnchor, lblBlend);
}

// The anchor takes the current colour; the current colour itself is unchanged, so the readouts
// are not refreshed.
void frmColorRef::picAnchor_Click(int Index)
{
    picAnchor[Index]->setBackColor(currentColor());
    Fill_BlendBar();
}

void frmColorRef::lblBlend_Click(int Index)
{
    setCurrentColor(lblBlend[Index]->BackColor());
    Update_Readouts();
}

void frmColorRef::Form_Paint(QPainter &painter)
{
    pickers::paintBlendFrames(painter, clientArea()->palette(), picAnchor, lblBlend);
}
