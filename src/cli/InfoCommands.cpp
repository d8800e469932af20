// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Commands.h"

#include "cli/PaletteTool.h"
#include "color/WordText.h"
#include "palette/SnesLevels.h"

namespace cli {

// Answers the two read-only questions about a ROM: what its header says, and which colour words
// stand at an offset. Both commands check their arguments, open the ROM through the session and
// then build the text lines and the JSON from the same values. A ROM without a recognised header
// is still a success in info, with the header's values left out and a note told at the end. In
// show, the whole range is checked before the first word is printed, so a run past the end gives a
// failure and no partial list.
std::optional<Failure> info(Session &session, const Settings &s)
{
    if (s.plain.size() != 1)
        return usage("info takes one ROM");
    if (auto f = session.open(s.plain[0]))
        return f;
    const rom::RomImage &r = session.image();
    const rom::HeaderInfo &h = r.header;
    const bool found = h.mapping != rom::Mapping::None;
    // Wraps a value only when a header was found, so each line below can fall back to "-" and each
    // JSON key to null. The argument is worked out either way; only the result is dropped.
    const auto known = [found](auto value) { return found ? std::optional(value) : std::nullopt; };
    const std::optional<std::string> title = known(h.title);
    const std::optional<std::string> stored = known(rom::wordText(h.storedChecksum));
    const std::optional<std::string> complement = known(rom::wordText(h.storedComplement));
    const std::optional<std::string> computed = known(rom::wordText(r.computedChecksum()));
    const std::optional<bool> right = known(r.checksumIsRight());
    const std::optional<bool> fast = known(h.fastRom);
    session.printText("title: " + title.value_or("-"));
    session.printText(std::string("mapping: ") + rom::mappingName(h.mapping));
    session.printText(std::string("speed: ") + (fast ? (*fast ? "FastROM (3.58 MHz)" : "SlowROM (2.68 MHz)") : "-"));
    session.printText("size: " + std::to_string(r.data.size()) + " bytes");
    session.printText(std::string("copier header: ") + (r.copierHeader.empty() ? "no" : "yes"));
    // The complement is dereferenced only when found is true, the same condition under which known
    // filled it.
    session.printText("checksum stored: " + stored.value_or("-") + (found ? " (complement " + *complement + ")" : ""));
    session.printText("checksum computed: " + computed.value_or("-"));
    session.printText(std::string("checksum: ") + (right ? (*right ? "ok" : "bad") : "-"));
    session.printJson(JsonLine()
                          .maybeText("title", title)
                          .text("mapping", rom::mappingName(h.mapping))
                          .flag("fast_rom", fast)
                          .number("size", r.data.size())
                          .flag("copier_header", !r.copierHeader.empty())
                          .maybeText("checksum_stored", stored)
                          .maybeText("complement_stored", complement)
                          .maybeText("checksum_computed", computed)
                          .flag("checksum_ok", right));
    if (!found)
        session.tell(session.noHeaderText() + ": offsets only");
    return std::nullopt;
}

std::optional<Failure> show(Session &session, const Settings &s)
{
    if (s.plain.size() < 2 || s.plain.size() > 3)
        return usage("show takes a ROM, an OFFSET and an optional COUNT");
    if (!Session::isOffsetText(s.plain[1]))
        return usage("\"" + s.plain[1] + "\" is not an offset or a SNES address");
    std::size_t count = 16;
    if (s.plain.size() == 3) {
        // A count is read by the same parser as an offset, so it takes the same forms, hexadecimal
        // included. Zero is refused, as there would be nothing to show.
        const std::optional<std::size_t> n = parseNumber(s.plain[2]);
        if (!n || *n == 0)
            return usage("\"" + s.plain[2] + "\" is not a count of words");
        count = *n;
    }
    if (auto f = session.open(s.plain[0]))
        return f;
    std::size_t offset = 0;
    // This has to follow the open, since a SNES address is resolved through the mapping of the ROM
    // just read.
    if (auto f = session.offsetOf(s.plain[1], offset))
        return f;
    const std::size_t size = session.image().data.size();
    // Counts whole words from the offset to the end: a ROM of 7 bytes has 5 left from offset 2,
    // which make 2 words, so a count of 3 is refused. The first test keeps the subtraction from
    // wrapping.
    if (offset >= size || (size - offset) / 2 < count)
        return session.pastTheEnd(count, offset);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t at = offset + 2 * i;
        // Dereferenced without a test because the range check above covers both bytes of each word
        // in the loop.
        const std::uint16_t w = *session.editor().wordAt(at);
        const std::string color = rom::colorText(palette::colorOf(w));
        session.print(rom::offsetText(at) + " " + rom::wordText(w) + " " + rom::wordBytesText(w) + " " + color,
            JsonLine()
                .number("offset", at)
                .maybeText("address", session.addressOf(at))
                .text("word", rom::wordText(w))
                .text("bytes", rom::wordBytesText(w))
                .text("color", color));
    }
    return std::nullopt;
}

} // namespace cli
