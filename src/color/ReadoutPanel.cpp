// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "color/ReadoutPanel.h"

#include "forms/TextBox.h"

using namespace modHSL;
using namespace modMisc;
using forms::TextBox;

namespace color {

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

} // namespace

void showReadouts(const ReadoutBoxes &boxes, ColorValue c)
{
    // The box keeps six characters: a system-colour reference shows its first six digits, and
    // the nested hex edit stores what they say.
    boxes.hex->assignText(qs(HexText(c)));

    const Int16 R = RedOf(c);
    const Int16 G = GreenOf(c);
    const Int16 B = BlueOf(c);
    boxes.red->assignText(qs(NumberText(R)));
    boxes.red->setBackColor(ComposeColor(R, 0, 0));
    boxes.green->assignText(qs(NumberText(G)));
    boxes.green->setBackColor(ComposeColor(0, G, 0));
    boxes.green->setForeColor(G > 172 ? 0 : 0x00FFFFFF);
    boxes.blue->assignText(qs(NumberText(B)));
    boxes.blue->setBackColor(ComposeColor(0, 0, B));
    boxes.word->assignText(qs(SnesWordText(SnesWordOf(R, G, B))));
}

void clampChannel(TextBox *channel)
{
    const double v = leadingNumberOf(channel);
    if (v > 255)
        channel->assignText(QStringLiteral("255"));
    else if (v < 0)
        channel->assignText(QStringLiteral("0"));
    else
        channel->assignText(qs(NumberText(v)));
}

ColorValue channelsColor(const ReadoutBoxes &boxes)
{
    return ComposeColor(NearestInt16(leadingNumberOf(boxes.red)), NearestInt16(leadingNumberOf(boxes.green)),
        NearestInt16(leadingNumberOf(boxes.blue)));
}

std::optional<ColorValue> hexBoxColor(TextBox *hex)
{
    hex->assignText(hex->Text().toUpper());
    const std::string text = ss(hex->Text());
    if (!Is_Hex_Text(text))
        return std::nullopt;
    hex->setSelStart(static_cast<int>(hex->Text().size()));
    return HexCodeValue(text);
}

void selectAll(TextBox *box)
{
    box->setSelStart(0);
    box->setSelLength(static_cast<int>(box->Text().size()));
}

} // namespace color
