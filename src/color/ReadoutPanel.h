// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <optional>

namespace forms {
class TextBox;
}

// The readout panel: the boxes that show the current colour as its three channels, its hex
// code and its SNES word, and the edits of the channel and hex boxes read back into a colour.
namespace color {

struct ReadoutBoxes {
    forms::TextBox *red = nullptr;
    forms::TextBox *green = nullptr;
    forms::TextBox *blue = nullptr;
    forms::TextBox *hex = nullptr;
    forms::TextBox *word = nullptr;
};

// Every readout derived from `c`: the hex box, each channel box with its channel as its
// background, and the SNES word.
void showReadouts(const ReadoutBoxes &boxes, ColorValue c);

// A channel box's text as the number it starts with, within 0..255: above 255 is 255; a
// negative value (a minus typed before the digits, a pasted negative number) counts as 0, like
// a text without a number.
void clampChannel(forms::TextBox *channel);
// The colour the three channel boxes say.
ColorValue channelsColor(const ReadoutBoxes &boxes);

// The hex box's text upper-cased; the colour it says with the caret after it, or nothing (the
// box left as typed) when it is not hex.
std::optional<ColorValue> hexBoxColor(forms::TextBox *hex);

void selectAll(forms::TextBox *box);

} // namespace color
