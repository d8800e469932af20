// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

namespace modHSL {

// The colour at weight t from c1 (t = 0) toward c2 (t = 1), channel by channel, each channel
// rounded to the nearest integer with halves to the even neighbour. t >= 1 gives c2 and t <= 0
// or a NaN t gives c1, each as the whole 32-bit value (a system-colour reference stays one).
// Between them the channels are read as plain numbers; OverflowError for a colour with bit 24 set.
ColorValue BlendColor(ColorValue c1, ColorValue c2, float t);

} // namespace modHSL
