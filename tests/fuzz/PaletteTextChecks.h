// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "palette/RowFile.h"
#include "palette/RowText.h"

#include <string_view>

// What must hold for any text pasted into the row and any row file, whatever its bytes: the
// libFuzzer targets and the bounded run in the normal suite both call these. Each returns false
// where a promise is broken.
namespace palette_checks {

// A paste gives at most `room` words, none above 0x7FFF, and the texts the row is copied as read
// back to the same words; a refusal points inside the text.
inline bool pasteKeepsItsPromises(std::string_view text, const palette::PasteOptions &options)
{
    const auto result = palette::parsePastedWords(text, options);
    if (const auto *error = std::get_if<palette::PasteError>(&result))
        return !error->message.empty() && (text.empty() ? error->position == 0 : error->position < text.size());
    const auto &words = std::get<std::vector<palette::SnesWord>>(result);
    if (words.empty() || words.size() > options.room)
        return false;
    for (palette::SnesWord w : words)
        if (w > 0x7FFF)
            return false;
    const palette::PasteOptions strict { 16, false };
    for (const std::string &copied :
        { palette::searchString(words), palette::assemblerText(words), palette::cArrayText(words) }) {
        const auto again = palette::parsePastedWords(copied, strict);
        const auto *back = std::get_if<std::vector<palette::SnesWord>>(&again);
        if (!back || *back != words)
            return false;
    }
    return true;
}

// A row file gives at most 16 entries (colours of 24 bits, words of 15) that write and read
// back unchanged, or a message.
inline bool rowFileKeepsItsPromises(std::string_view contents)
{
    const auto result = palette::readRowFile(contents);
    if (const auto *error = std::get_if<palette::RowFileError>(&result))
        return !error->message.empty();
    const auto &entries = std::get<palette::RowEntries>(result);
    if (entries.size() > 16)
        return false;
    for (const palette::RowEntry &e : entries)
        if (e.pickedColor() < 0 || e.pickedColor() > 0xFFFFFF || e.word() > 0x7FFF)
            return false;
    const auto again = palette::readRowFile(palette::writeRowFile(entries));
    const auto *back = std::get_if<palette::RowEntries>(&again);
    return back && *back == entries;
}

} // namespace palette_checks
