// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "color/WordText.h"

#include <charconv>
#include <cstdio>

namespace rom {

namespace {

std::optional<std::uint32_t> hexNumber(std::string_view digits, std::size_t maxDigits)
{
    if (digits.empty() || digits.size() > maxDigits)
        return std::nullopt;
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<std::uint16_t> parseWord(std::string_view text)
{
    if (text.starts_with('#')) {
        const std::optional<ColorValue> color = parseColor(text);
        if (!color)
            return std::nullopt;
        const auto r = static_cast<Int16>(*color & 0xFF);
        const auto g = static_cast<Int16>((*color >> 8) & 0xFF);
        const auto b = static_cast<Int16>((*color >> 16) & 0xFF);
        return static_cast<std::uint16_t>(modHSL::SnesWordOf(r, g, b));
    }
    if (text.starts_with('$'))
        text.remove_prefix(1);
    else if (text.starts_with("0x") || text.starts_with("0X"))
        text.remove_prefix(2);
    const std::optional<std::uint32_t> value = hexNumber(text, 4);
    if (!value)
        return std::nullopt;
    return static_cast<std::uint16_t>(*value);
}

std::optional<ColorValue> parseColor(std::string_view text)
{
    if (text.size() != 7 || text[0] != '#')
        return std::nullopt;
    const std::optional<std::uint32_t> rgb = hexNumber(text.substr(1), 6);
    if (!rgb)
        return std::nullopt;
    return static_cast<ColorValue>(((*rgb >> 16) & 0xFF) | (*rgb & 0xFF00) | ((*rgb & 0xFF) << 16));
}

WordList parseWordList(std::string_view text, std::size_t maxWords)
{
    WordList list;
    std::vector<std::uint16_t> words;
    std::vector<std::pair<std::size_t, ColorValue>> colors;
    std::size_t line = 1;
    std::size_t at = 0;
    const auto separates = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ','; };
    while (at < text.size()) {
        if (separates(text[at])) {
            line += text[at] == '\n';
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < text.size() && !separates(text[end]))
            ++end;
        const std::string_view token = text.substr(at, end - at);
        const std::optional<std::uint16_t> word = parseWord(token);
        if (!word) {
            // A long run is cut so that the message stays one readable line.
            const bool cut = token.size() > 16;
            list.message = "line " + std::to_string(line) + ": \"" + std::string(token.substr(0, 16))
                + (cut ? "..." : "") + "\" is not a colour word ($7FFF, 0x7FFF, 7FFF or #RRGGBB)";
            return list;
        }
        if (words.size() == maxWords) {
            list.message = "line " + std::to_string(line) + ": more than " + std::to_string(maxWords) + " words";
            return list;
        }
        if (const std::optional<ColorValue> color = parseColor(token))
            colors.emplace_back(words.size(), *color);
        words.push_back(*word);
        at = end;
    }
    if (words.empty()) {
        list.message = "no words";
        return list;
    }
    list.words = std::move(words);
    list.colors = std::move(colors);
    return list;
}

std::string wordText(std::uint16_t word)
{
    char text[8];
    std::snprintf(text, sizeof text, "$%04X", static_cast<unsigned>(word));
    return text;
}

std::string wordBytesText(std::uint16_t word)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02X %02X", static_cast<unsigned>(word & 0xFF), static_cast<unsigned>(word >> 8));
    return text;
}

std::string colorText(ColorValue color)
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<unsigned>(color & 0xFF),
        static_cast<unsigned>((color >> 8) & 0xFF), static_cast<unsigned>((color >> 16) & 0xFF));
    return text;
}

std::string offsetText(std::size_t offset)
{
    char text[24];
    std::snprintf(text, sizeof text, "0x%06zX", offset);
    return text;
}

std::optional<std::size_t> parseOffset(std::string_view text)
{
    int base = 10;
    if (text.starts_with("0x") || text.starts_with("0X")) {
        text.remove_prefix(2);
        base = 16;
    } else if (text.starts_with('$')) {
        text.remove_prefix(1);
        base = 16;
    }
    std::size_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace rom
