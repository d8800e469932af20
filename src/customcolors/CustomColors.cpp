// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "customcolors/CustomColors.h"

#include <cmath>

namespace modINI {

std::vector<std::uint8_t> CustomColorBuffer;
std::string CustomColorText;

std::string HexPad(std::int32_t value, Int16 width)
{
    const auto w = static_cast<std::size_t>(width < 1 ? 1 : width);
    const std::string padded = std::string(w - 1, '0') + modMisc::HexText(value);
    return padded.substr(padded.size() - w);
}

std::string EncodeCustomColors(const std::vector<std::uint8_t> &buffer)
{
    std::string text;
    text.reserve(buffer.size() * 4);
    for (const std::uint8_t b : buffer)
        text += HexPad(b, 4);
    return text;
}

void DecodeCustomColors(std::string_view text)
{
    if (text.empty()) {
        CustomColorBuffer.clear();
        return;
    }
    const std::size_t n = text.size();
    // Byte numbers 0 to NearestInt32(N / 4); a stored value is at most 254 characters, but the
    // routine takes any length (a length beyond the 32-bit range could not be a settings value).
    const std::int32_t last = modMisc::NearestInt32(static_cast<double>(n) / 4.0);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(last) + 1, 0);
    // Positions p = 3, 7, 11, ... (1-based) while p <= N - 1: characters p and p + 1 of each
    // group of four; the two before them ("00" as written) are skipped.
    for (std::size_t p = 3; p + 1 <= n; p += 4) {
        std::string hex = "&H";
        hex += text[p - 1];
        hex += text[p];
        const double value = modMisc::LeadingNumber(hex);
        // "&H" and two characters read as 0 to 255 whatever they are; anything else would be a
        // fault of the number reader, and counts as 0 rather than ending the start-up.
        bytes.at((p - 3) / 4) = value >= 0 && value <= 255 ? static_cast<std::uint8_t>(value) : 0;
    }
    if (bytes.size() < 64)
        bytes.resize(64, 0);
    CustomColorBuffer = std::move(bytes);
}

} // namespace modINI
