// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The readout panel of the window: the one refresh that derives every readout from the
// current colour, and the edit handlers of the channel boxes and the hex box.
#include "app/frmColorRef.h"
#include "forms/Controls.h"
#include "forms/Dialogs.h"
#include "forms/TextBox.h"

using namespace modHSL;
using namespace modMisc;
using forms::TextBox;

namespace {

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}
std::string ss(const QString &text)
{
    return text.toStdString();
}

double leadingNumberOf(const TextBox *box)
{
    return LeadingNumber(ss(box->Text()));
}

void selectAll(TextBox *box)
{
    box->setSelStart(0);
    box->setSelLength(static_cast<int>(box->Text().size()));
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

    const ColorValue c = currentColor();
    // The box keeps six characters: a system-colour reference shows its first six digits, and
    // the nested hex edit stores what they say.
    txtVB->assignText(qs(HexText(c)));

    const Int16 R = RedOf(c);
    const Int16 G = GreenOf(c);
    const Int16 B = BlueOf(c);
    txtR->assignText(qs(NumberText(R)));
    txtR->setBackColor(ComposeColor(R, 0, 0));
    txtG->assignText(qs(NumberText(G)));
    txtG->setBackColor(ComposeColor(0, G, 0));
    txtG->setForeColor(G > 172 ? 0 : 0x00FFFFFF);
    txtB->assignText(qs(NumberText(B)));
    txtB->setBackColor(ComposeColor(0, 0, B));
    Text1->assignText(qs(SnesWordText(SnesWordOf(R, G, B))));
}

void frmColorRef::channelChange(TextBox *own)
{
    if (Refreshing)
        return;
    const double v = leadingNumberOf(own);
    // Above 255 is 255; a negative value (a minus typed before the digits, a pasted negative
    // number) counts as 0, like a text without a number.
    if (v > 255)
        own->assignText(QStringLiteral("255"));
    else if (v < 0)
        own->assignText(QStringLiteral("0"));
    else
        own->assignText(qs(NumberText(v)));

    setCurrentColor(ComposeColor(
        NearestInt16(leadingNumberOf(txtR)), NearestInt16(leadingNumberOf(txtG)), NearestInt16(leadingNumberOf(txtB))));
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
    txtVB->assignText(txtVB->Text().toUpper());
    const std::string text = ss(txtVB->Text());
    if (!Is_Hex_Text(text)) {
        m_services.dialogs->beep();
        return;
    }
    txtVB->setSelStart(static_cast<int>(txtVB->Text().size()));
    const ColorValue value = HexCodeValue(text);
    setCurrentColor(value);
    if (!Refreshing)
        Update_Readouts();
    if (value == 0)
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
