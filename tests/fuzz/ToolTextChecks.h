// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// What must hold for any text that quillo-palette reads from outside: a list of colour words
// (its standard input) and a SNES address (an OFFSET argument). The libFuzzer target and the
// bounded runs in the unit tests call these.

#include "color/WordText.h"
#include "rom/RomHeader.h"

#include <string>
#include <string_view>

namespace romtest {

// The list holds 1 to `maxWords` words, its colours at their words' places, and the words printed back, one a line,
// read the same; or it is refused with a message of one line that names a line of the text within it.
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
    // Each colour stands at a place of its own, in order, where its word is.
    for (std::size_t k = 0; k < list.colors.size(); ++k) {
        const auto &[place, color] = list.colors[k];
        if (place >= list.words->size() || (k > 0 && place <= list.colors[k - 1].first)
            || rom::parseWord(rom::colorText(color)) != (*list.words)[place])
            return false;
    }
    std::string printed;
    for (const std::uint16_t w : *list.words)
        printed += rom::wordText(w) + "\n";
    const rom::WordList again = rom::parseWordList(printed, maxWords);
    return again.words && *again.words == *list.words;
}

// An address read from the text prints back as text that reads the same; in each mapping it
// reaches ROM or nothing, and the offset it reaches has an address that reaches it again.
inline bool addressTextKeepsItsPromises(std::string_view text)
{
    const std::optional<std::uint32_t> address = rom::parseSnesAddress(text);
    if (!address)
        return true;
    if (*address > 0xFFFFFF || rom::parseSnesAddress(rom::snesAddressText(*address)) != address)
        return false;
    for (const rom::Mapping mapping : { rom::Mapping::LoRom, rom::Mapping::HiRom, rom::Mapping::ExHiRom }) {
        const std::optional<std::size_t> offset = rom::romOffset(*address, mapping);
        if (!offset)
            continue;
        if (*offset >= 0x800000)
            return false;
        for (const bool fast : { false, true }) {
            const std::optional<std::uint32_t> back = rom::snesAddress(*offset, mapping, fast);
            if (back && rom::romOffset(*back, mapping) != offset)
                return false;
        }
    }
    return true;
}

} // namespace romtest
