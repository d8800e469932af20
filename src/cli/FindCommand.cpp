// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Commands.h"

#include "cli/PaletteTool.h"
#include "cli/WordInput.h"
#include "color/WordText.h"
#include "rom/PaletteSearch.h"

namespace cli {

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
    if (options.anyOrder && options.minimumMatched > picks.size())
        return usage("--at-least asks for more words than were given");
    if (auto f = session.open(s.plain[0]))
        return f;
    const rom::SearchResult found = rom::searchPalette(session.image().data, picks, options);
    if (found.total == 0)
        return Failure { ExitNotFound, "not found" };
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
    if (found.total > listed)
        session.tell(std::to_string(found.total) + " hits; the best " + std::to_string(listed) + " are listed");
    return std::nullopt;
}

} // namespace cli
