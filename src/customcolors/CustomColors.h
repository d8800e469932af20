// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The colour dialog's sixteen custom colours and the text they are stored as.
namespace modINI {

// The custom colours as the colour dialog uses them: 16 colours of 4 bytes (red, green, blue,
// fourth byte). Empty when nothing was stored, otherwise at least 64 bytes; bytes past the
// 64th travel along unchanged. Read at start-up, changed by the colour dialog.
extern std::vector<std::uint8_t> CustomColorBuffer;
// The stored form of the buffer, four characters per byte: written when the window closes,
// refreshed after every colour dialog that ends with OK.
extern std::string CustomColorText;

// width - 1 zeros followed by HexText(value), of which the last width characters; width >= 1.
std::string HexPad(std::int32_t value, Int16 width);

// HexPad(b, 4) of every byte, first to last: "00" and two uppercase digits a byte.
std::string EncodeCustomColors(const std::vector<std::uint8_t> &buffer);

// Sets CustomColorBuffer from its stored text: empty for an empty text, otherwise
// NearestInt32(N / 4) + 1 bytes (at least 64), byte k read from characters 4k + 3 and 4k + 4
// as "&H" and those two. Never fails: any text gives bytes from 0 to 255.
void DecodeCustomColors(std::string_view text);

} // namespace modINI
