// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Commands.h"

#include "cli/PaletteTool.h"
#include "color/WordText.h"
#include "files/FileAccess.h"
#include "savestate/StateFile.h"
#include "savestate/StatePalettes.h"

#include <array>

namespace cli {

namespace {

// The 16-word blocks of colour memory, "64-79, 96-111".
std::string placesText(const std::vector<std::size_t> &firsts)
{
    std::string text;
    for (const std::size_t first : firsts)
        text += (text.empty() ? "" : ", ") + std::to_string(first) + "-" + std::to_string(first + 15);
    return text;
}

} // namespace

// Runs in one pass: open the ROM, read colour memory from the state, search the ROM for it, queue
// one line per hit. It indexes s.plain[0] (the ROM) and s.plain[1] (the state) without a size
// check, so the caller must have made sure of both.
std::optional<Failure> scanState(Session &session, const Settings &s)
{
    for (const char *option : { "--curve", "--window", "--at-least" }) {
        if (s.wasGiven(option))
            return usage(std::string(option) + " is for a picture; \"" + s.plain[1] + "\" is a saved state or a dump");
    }
    // The ROM has to be open before the state is read, because contextOf takes the ROM's image.
    if (auto f = session.open(s.plain[0]))
        return f;
    const savestate::ColorMemoryRead read
        = savestate::readColorMemoryFile(files::pathFromUtf8(s.plain[1]), savestate::contextOf(session.image()));
    // An empty format gives the exit code for a failed file; once a format is named, the same
    // failure counts as bad input.
    if (!read)
        return Failure { read.format.empty() ? ExitFileFailed : ExitBadInput,
            "state \"" + s.plain[1] + "\" cannot be used: " + read.message };
    session.tell("state: " + read.format);
    const savestate::StatePaletteResult found = session.progress().run("scanning " + session.romName(),
        [&] { return savestate::findStatePalettes(session.image().data, *read.words, { .limit = s.limit }); });
    if (found.total == 0)
        return Failure { ExitNotFound,
            "not found in " + session.romName() + ": no palette of the colour memory of \"" + s.plain[1]
                + "\" stands in it" };
    // A missing address becomes "-", so the text columns keep their places, and "partial" comes
    // last because it is not on every line. The distinct count goes only into the JSON object.
    for (const savestate::StatePaletteHit &hit : found.hits) {
        const std::optional<std::string> address = session.addressOf(hit.offset);
        session.print(std::to_string(hit.cgram) + " " + rom::offsetText(hit.offset) + " " + address.value_or("-") + " "
                + std::to_string(hit.words) + " " + std::to_string(hit.matched) + (hit.partial ? " partial" : ""),
            JsonLine()
                .number("cgram", hit.cgram)
                .number("offset", hit.offset)
                .maybeText("address", address)
                .number("words", hit.words)
                .number("matched", hit.matched)
                .number("distinct", hit.distinct)
                .flag("partial", hit.partial));
    }
    session.tellListed(found.total, found.hits.size());
    // Blocks without a hit are only told: with at least one hit elsewhere the command still
    // succeeds.
    if (!found.notFound.empty())
        session.tell("not found: colour memory " + placesText(found.notFound));
    return std::nullopt;
}

} // namespace cli
