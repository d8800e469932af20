// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Commands.h"

#include "cli/PaletteTool.h"
#include "cli/WordInput.h"
#include "color/WordText.h"
#include "rom/PaletteSearch.h"

namespace cli {

namespace {

// The words searched, as a message names them: the first 16, then how many more.
std::string wordsText(const std::vector<std::uint16_t> &words)
{
    constexpr std::size_t Shown = 16;
    std::string text;
    for (std::size_t i = 0; i < words.size() && i < Shown; ++i)
        text += (i == 0 ? "" : " ") + rom::wordText(words[i]);
    if (words.size() > Shown)
        text += " and " + std::to_string(words.size() - Shown) + " more";
    return text;
}

} // namespace

std::optional<Failure> find(Session &session, const Settings &s)
{
    const rom::SearchOptions options { .anyOrder = s.anyOrder,
        .window = s.window,
        .tolerance = s.tolerance,
        .ignoreBit15 = s.ignoreBit15,
        .minimumMatched = s.atLeast,
        .limit = s.limit };
    if (s.plain.empty())
        return usage("find takes a ROM and at least one WORD");
    std::vector<std::uint16_t> picks;
    if (auto f = collectWords(session, s, 1, picks))
        return f;
    if (picks.empty())
        return usage("find takes a ROM and at least one WORD");
    // The window and the fewest matched words belong to the search in any order; in order the
    // words stand one after the other, all of them.
    for (const char *option : { "--window", "--at-least" })
        if (!options.anyOrder && s.wasGiven(option))
            return usage(
                std::string(option) + " is for --any-order; in order every word is matched, one after the other");
    if (options.anyOrder && options.minimumMatched > picks.size())
        return usage("--at-least asks for more words than were given");
    // No window of that size can hold that many words, each matched by a word of its own.
    if (options.anyOrder && options.minimumMatched > options.window)
        return usage("--at-least " + std::to_string(options.minimumMatched) + " asks for more words than a window of "
            + countText(options.window, "word") + " holds");
    if (options.anyOrder && options.minimumMatched == 0 && picks.size() > options.window)
        return usage(countText(picks.size(), "word") + " cannot all stand in a window of "
            + std::to_string(options.window) + "; give a larger --window or --at-least "
            + std::to_string(options.window) + " or fewer");
    if (auto f = session.open(s.plain[0]))
        return f;
    const rom::SearchResult found = session.progress().run(
        "searching " + session.romName(), [&] { return rom::searchPalette(session.image().data, picks, options); });
    if (found.total == 0)
        return Failure { ExitNotFound, "not found in " + session.romName() + ": " + wordsText(picks) };
    const std::size_t listed = found.hits.size();
    for (const rom::SearchHit &hit : found.hits) {
        const std::optional<std::string> address = session.addressOf(hit.offset);
        session.print(rom::offsetText(hit.offset) + " " + address.value_or("-") + " " + std::to_string(hit.matched),
            JsonLine()
                .number("offset", hit.offset)
                .maybeText("address", address)
                .number("matched", hit.matched)
                .number("span", hit.span));
    }
    session.tellListed(found.total, listed);
    return std::nullopt;
}

} // namespace cli
