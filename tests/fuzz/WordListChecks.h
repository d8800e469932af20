// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// What must hold for any text read as a list of colour words (what quillo-palette reads from
// its standard input): the libFuzzer target and the bounded run in the unit tests call it.

#include "rom/WordText.h"

#include <string>
#include <string_view>

namespace romtest {

// The list holds 1 to `maxWords` words, and the words printed back, one a line, read the same;
// or it is refused with a message of one line that names a line of the text within it.
inline bool wordListKeepsItsPromises(std::string_view text, std::size_t maxWords)
{
    const rom::WordList list = rom::parseWordList(text, maxWords);
    if (!list.words) {
        if (list.message.empty() || list.message.find('\n') != std::string::npos)
            return false;
        if (list.message == "no words")
            return true;
        std::size_t lines = 1;
        for (const char c : text)
            lines += c == '\n';
        const std::string prefix = "line ";
        if (list.message.rfind(prefix, 0) != 0)
            return false;
        const std::size_t line = std::stoul(list.message.substr(prefix.size()));
        return line >= 1 && line <= lines;
    }
    if (list.words->empty() || list.words->size() > maxWords)
        return false;
    std::string printed;
    for (const std::uint16_t w : *list.words)
        printed += rom::wordText(w) + "\n";
    const rom::WordList again = rom::parseWordList(printed, maxWords);
    return again.words && *again.words == *list.words;
}

} // namespace romtest
