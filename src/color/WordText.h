// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "color/ColorCodes.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Colour words as people type and read them: "$7FFF", "0x7FFF", "7FFF" or a colour "#RRGGBB".
namespace rom {

// A word typed as one to four hex digits (either case) after "$", "0x" or nothing, or a colour
// "#RRGGBB" converted as SnesWordOf converts; nothing for any other text.
std::optional<std::uint16_t> parseWord(std::string_view text);

// A colour typed "#RRGGBB" (hex digits of either case), as 0x00BBGGRR; nothing for any other
// text.
std::optional<ColorValue> parseColor(std::string_view text);

// Words as a script hands them over, one text after another: each as parseWord takes it,
// separated by blanks, commas or line ends. Refused as a whole, with a message that names the
// line, for a text that is not a word, for no words, and for more than `maxWords`.
struct WordList {
    std::optional<std::vector<std::uint16_t>> words;
    // The words typed as colours "#RRGGBB": each one's place in `words` and its colour, for a
    // screen curve to read them.
    std::vector<std::pair<std::size_t, ColorValue>> colors;
    std::string message; // why not, when there are no words
};
WordList parseWordList(std::string_view text, std::size_t maxWords);

std::string wordText(std::uint16_t word); // "$7FFF"
std::string wordBytesText(std::uint16_t word); // "FF 7F", as the word stands in the ROM
std::string colorText(ColorValue color); // "#RRGGBB"
std::string offsetText(std::size_t offset); // "0x" and six hex digits (more past 16 MiB)
// An offset typed as hex digits after "0x" or "$", or as decimal digits; nothing for any other
// text.
std::optional<std::size_t> parseOffset(std::string_view text);

} // namespace rom
