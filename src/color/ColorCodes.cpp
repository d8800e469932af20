// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "color/ColorCodes.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace modMisc {

namespace {

bool isDigit(char ch) { return ch >= '0' && ch <= '9'; }

template <typename Int> Int checkedRound(double rounded)
{
    // NaN fails both comparisons and is refused with the out-of-range values.
    if (!(rounded >= static_cast<double>(std::numeric_limits<Int>::min())
          && rounded <= static_cast<double>(std::numeric_limits<Int>::max())))
        throw OverflowError();
    return static_cast<Int>(rounded);
}

std::string hexDigits(std::uint32_t value)
{
    // Upper-case digits without leading zeros, as printf's %X writes them (two of these at
    // every eyedropper tick: no printf for them).
    char buffer[8];
    const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    for (char *c = buffer; c != written.ptr; ++c)
        if (*c >= 'a' && *c <= 'f')
            *c = static_cast<char>(*c - 'a' + 'A');
    return std::string(buffer, written.ptr);
}

} // namespace

int hexDigitValue(char ch)
{
    if (isDigit(ch))
        return ch - '0';
    if (ch >= 'a' && ch <= 'f')
        return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F')
        return ch - 'A' + 10;
    return -1;
}

double LeadingNumber(std::string_view text)
{
    std::string s;
    s.reserve(text.size());
    for (char ch : text)
        if (ch != ' ' && ch != '\t' && ch != '\n')
            s.push_back(ch);

    if (s.size() >= 2 && s[0] == '&' && s[1] == 'H') {
        double value = 0;
        for (std::size_t i = 2; i < s.size(); ++i) {
            const int digit = hexDigitValue(s[i]);
            if (digit < 0)
                break;
            value = value * 16 + digit;
        }
        return value;
    }

    // Find the longest prefix of the form [sign] digits [. digits] [E [sign] digits].
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    std::size_t mantissaDigits = 0;
    while (i < s.size() && isDigit(s[i])) {
        ++i;
        ++mantissaDigits;
    }
    if (i < s.size() && s[i] == '.') {
        ++i;
        while (i < s.size() && isDigit(s[i])) {
            ++i;
            ++mantissaDigits;
        }
    }
    if (mantissaDigits == 0)
        return 0;
    std::size_t end = i;
    if (i < s.size() && (s[i] == 'E' || s[i] == 'e')) {
        std::size_t j = i + 1;
        if (j < s.size() && (s[j] == '+' || s[j] == '-'))
            ++j;
        const std::size_t exponentStart = j;
        while (j < s.size() && isDigit(s[j]))
            ++j;
        if (j > exponentStart)
            end = j;
    }
    // strtod reads the same grammar in the "C" locale the program runs its numbers in; it
    // gives HUGE_VAL for a number beyond a double, which is the documented infinity.
    const std::string number = s.substr(0, end);
    return std::strtod(number.c_str(), nullptr);
}

Int16 NearestInt16(double x) { return checkedRound<Int16>(std::nearbyint(x)); }

std::int32_t NearestInt32(double x) { return checkedRound<std::int32_t>(std::nearbyint(x)); }

Int16 FloorInt16(double x) { return checkedRound<Int16>(std::floor(x)); }

std::string NumberText(double x)
{
    char buffer[64];
    if (x == std::trunc(x) && std::fabs(x) < 1e15) {
        // A whole number well inside the range of long long converts exactly; -0 reads as 0.
        // (The eyedropper writes three of these at every tick: no printf for them.)
        const auto whole = static_cast<long long>(x);
        const std::to_chars_result written = std::to_chars(buffer, buffer + sizeof buffer, whole);
        return std::string(buffer, written.ptr);
    }
    std::snprintf(buffer, sizeof buffer, "%.15G", x);
    std::string text = buffer;
    // printf writes a two-digit exponent at least (1E+20); strip its leading zeros beyond that
    // is not needed, but make sure the separator is "." whatever the C locale says.
    for (char &ch : text)
        if (ch == ',')
            ch = '.';
    return text;
}

std::string HexText(std::int32_t n) { return hexDigits(static_cast<std::uint32_t>(n)); }

std::string HexText(Int16 n) { return hexDigits(static_cast<std::uint16_t>(n)); }

} // namespace modMisc

namespace modHSL {

using modMisc::HexText;
using modMisc::NearestInt16;

Int16 RedOf(ColorValue c) { return static_cast<Int16>(c & 0x000000FF); }

Int16 GreenOf(ColorValue c) { return NearestInt16(static_cast<double>(c & 0x0100FF00) / 256.0); }

Int16 BlueOf(ColorValue c) { return NearestInt16(static_cast<double>(c & 0x00FF0000) / 65536.0); }

ColorValue ComposeColor(Int16 r, Int16 g, Int16 b)
{
    auto bound = [](Int16 v) { return v > 255 ? 255 : (v < 0 ? 0 : static_cast<int>(v)); };
    return bound(r) + 256 * bound(g) + 65536 * bound(b);
}

Int16 SnesWordOf(Int16 r, Int16 g, Int16 b)
{
    const Int16 r5 = modMisc::FloorInt16(r / 8.0);
    const Int16 g5 = modMisc::FloorInt16(g / 8.0);
    const Int16 b5 = modMisc::FloorInt16(b / 8.0);
    return static_cast<Int16>(b5 * 1024 + g5 * 32 + r5);
}

std::string SnesWordText(Int16 w)
{
    const std::string t = HexText(w);
    // Byte swap by position: characters 3, 4, 1, 2, a position past the end giving nothing.
    std::string swapped;
    for (std::size_t position : {3U, 4U, 1U, 2U})
        if (position <= t.size())
            swapped.push_back(t[position - 1]);
    switch (swapped.size()) {
    case 1:
        return "0" + swapped + "00";
    case 2:
        return swapped + "00";
    case 3:
        return std::string{swapped[2], swapped[0], '0', swapped[1]};
    default:
        return swapped;
    }
}

bool Is_Hex_Text(std::string_view text)
{
    if (text.empty())
        return false;
    bool result = true;
    for (char ch : text)
        if (!((ch >= 'A' && ch <= 'F') || (ch >= '0' && ch <= '9')))
            result = false;
    return result;
}

ColorValue HexCodeValue(std::string_view text)
{
    if (text.size() > 6 || !Is_Hex_Text(text))
        return 0;
    // "&H1" + text minus "&H1" + as many zeros: the leading 1 keeps the first number positive.
    const std::string withOne = "1" + std::string(text);
    const auto first = static_cast<std::int32_t>(std::strtol(withOne.c_str(), nullptr, 16));
    const std::int32_t second = std::int32_t{1} << (4 * text.size());
    if (first <= 0)
        return 0;
    return first - second;
}

} // namespace modHSL
