// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The readout panel of the window: the one refresh that derives every readout from the
// current colour, and the edit handlers of the channel boxes and the hex box.
#include "app/frmColorRef.h"
#include "color/ReadoutPanel.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/TextBox.h"

using color::selectAll;
using forms::TextBox;

namespace {

color::ReadoutBoxes boxesOf(const frmColorRef &w)
{
    return { w.txtR, w.txtG, w.txtB, w.txtVB, w.Text1 };
}

} // namespace

void frmColorRef::Update_Readouts()
{
    ++m_refreshCount;
    Refreshing = true;
    // Lowered on every way out, a failing step included.
    struct Lower {
        bool &flag;
        ~Lower() { flag = false; }
    } lower { Refreshing };

    color::showReadouts(boxesOf(*this), currentColor());
}

void frmColorRef::channelChange(TextBox *own)
{
    if (Refreshing)
        return;
    color::clampChannel(own);
    setCurrentColor(color::channelsColor(boxesOf(*this)));
    Update_Readouts();
    if (own->Text() == QLatin1String("255") || own->Text() == QLatin1String("0"))
        selectAll(own);
}

void frmColorRef::txtR_Change()
{
    channelChange(txtR);
}
void frmColorRef::txtG_Change()
{
    channelChange(txtG);
}
void frmColorRef::txtB_Change()
{
    channelChange(txtB);
}

void frmColorRef::txtVB_Change()
{
    // No entry test: this runs during a refresh too, storing the colour without refreshing.
    const std::optional<ColorValue> value = color::hexBoxColor(txtVB);
    if (!value) {
        m_services.dialogs->beep();
        return;
    }
    setCurrentColor(*value);
    if (!Refreshing)
        Update_Readouts();
    if (*value == 0)
        selectAll(txtVB);
}

void frmColorRef::txtR_GotFocus()
{
    selectAll(txtR);
}
void frmColorRef::txtG_GotFocus()
{
    selectAll(txtG);
}
void frmColorRef::txtB_GotFocus()
{
    selectAll(txtB);
}
void frmColorRef::txtVB_GotFocus()
{
    selectAll(txtVB);
}
