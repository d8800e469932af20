// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "palette/RowFile.h"

#include <algorithm>
#include <cstdio>

namespace palette {

namespace {

constexpr std::string_view PickedHeader = "Quillo palette row 1";
constexpr std::string_view WordsHeader = "Quillo palette row 2";

RowFileError atLine(std::size_t line, const std::string &what)
{
    return { "Line " + std::to_string(line) + " " + what };
}

// The value of hex digits, or nothing when one is not a digit.
std::optional<unsigned> hexValue(std::string_view digits)
{
    unsigned value = 0;
    for (char ch : digits) {
        const int v = modMisc::hexDigitValue(ch);
        if (v < 0)
            return std::nullopt;
        value = value * 16 + static_cast<unsigned>(v);
    }
    return value;
}

} // namespace

std::string writeRowFile(const RowEntries &entries)
{
    const bool words = std::any_of(entries.begin(), entries.end(), [](const RowEntry &e) { return e.isWord(); });
    std::string text(words ? WordsHeader : PickedHeader);
    text += '\n';
    for (const RowEntry &e : entries) {
        char buffer[16];
        if (e.isWord())
            std::snprintf(buffer, sizeof buffer, "$%04X\n", static_cast<unsigned>(e.word()));
        else
            std::snprintf(buffer, sizeof buffer, "%06X\n", static_cast<unsigned>(e.pickedColor()) & 0xFFFFFFu);
        text += buffer;
    }
    return text;
}

std::variant<RowEntries, RowFileError> readRowFile(std::string_view contents)
{
    RowEntries entries;
    std::size_t lineNumber = 0;
    std::optional<bool> wordsAllowed; // set by the first line
    while (!contents.empty()) {
        const std::size_t end = contents.find('\n');
        std::string_view line = contents.substr(0, end);
        contents.remove_prefix(end == std::string_view::npos ? contents.size() : end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!wordsAllowed) {
            if (line != PickedHeader && line != WordsHeader)
                return RowFileError { "The file does not begin with \"" + std::string(PickedHeader) + "\" or \""
                    + std::string(WordsHeader) + "\"." };
            wordsAllowed = line == WordsHeader;
            continue;
        }
        if (line.empty())
            continue;
        std::optional<RowEntry> entry;
        if (*wordsAllowed && line.size() == 5 && line[0] == '$') {
            const std::optional<unsigned> word = hexValue(line.substr(1));
            if (!word || *word > 0x7FFF)
                return atLine(lineNumber, "is not a word of four hexadecimal digits up to $7FFF.");
            entry = RowEntry::ofWord(static_cast<SnesWord>(*word));
        } else {
            const std::optional<unsigned> color = line.size() == 6 ? hexValue(line) : std::nullopt;
            if (!color)
                return atLine(lineNumber,
                    *wordsAllowed ? "is neither a color of six hexadecimal digits nor a word such as $7FFF."
                                  : "is not a color of six hexadecimal digits.");
            entry = RowEntry::picked(static_cast<ColorValue>(*color));
        }
        if (entries.size() >= PaletteRow::Capacity)
            return atLine(lineNumber, "holds a color beyond the row's " + std::to_string(PaletteRow::Capacity) + ".");
        entries.push_back(*entry);
    }
    if (!wordsAllowed)
        return RowFileError { "The file is empty." };
    return entries;
}

} // namespace palette
