// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Session.h"

#include "cli/PaletteTool.h"
#include "color/WordText.h"
#include "files/FileAccess.h"

#include <cstdio>

namespace cli {

namespace {

// A message as one line: control characters (a line break in a file's name) written as escapes.
std::string oneLine(std::string_view text)
{
    std::string line;
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters; as unsigned they go through unchanged, which keeps UTF-8 names whole.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n')
            line += "\\n";
        else if (c == '\t')
            line += "\\t";
        else if (u < 0x20 || u == 0x7F) {
            // Holds the four characters of an escape and its terminator: byte 27 becomes \x1B.
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02X", u);
            line += hex;
        } else {
            line += c;
        }
    }
    return line;
}

} // namespace

void Session::tell(std::string_view message)
{
    m_err << "quillo-palette: " << oneLine(message) << "\n";
}

// Says nothing when every hit is listed; 120 hits with 20 listed gives "120 hits; the best 20 are
// listed".
void Session::tellListed(std::size_t total, std::size_t listed)
{
    if (total > listed)
        tell(countText(total, "hit") + "; the best " + std::to_string(listed) + (listed == 1 ? " is" : " are")
            + " listed");
}

// Writes straight to the output, past the lines held in m_lines.
int Session::answer(std::string_view text)
{
    m_out << text;
    return delivered();
}

int Session::finish()
{
    for (const std::string &line : m_lines)
        m_out << line << "\n";
    return delivered();
}

int Session::delivered()
{
    // Flushing comes first because a buffered write may fail only here; the stream's state also
    // keeps any earlier failure.
    m_out.flush();
    if (m_out)
        return ExitOk;
    // A reader that has gone gets no message, but the exit code still reports the failure.
    if (!m_facts.outputClosed())
        tell(std::string("standard output cannot be written") + (m_saved ? ", though the change was saved" : ""));
    return ExitFileFailed;
}

std::optional<Failure> Session::open(const std::string &path)
{
    rom::RomParse parsed = rom::readRomFile(files::pathFromUtf8(path));
    // Returning here leaves the path and the editor as they were, so a refused file replaces
    // nothing.
    if (!parsed.rom)
        return fileFailure(parsed.fault, parsed.message);
    m_path = path;
    m_editor.emplace(std::move(*parsed.rom));
    return std::nullopt;
}

std::optional<std::string> Session::addressOf(std::size_t offset) const
{
    const std::optional<std::uint32_t> address
        = rom::snesAddress(offset, image().header.mapping, image().header.fastRom);
    if (!address)
        return std::nullopt;
    return rom::snesAddressText(*address);
}

// Judges only the form of the text; offsetOf can still refuse an address for its mapping or range.
bool Session::isOffsetText(const std::string &text)
{
    return parseNumber(text) || rom::parseSnesAddress(text);
}

std::optional<Failure> Session::offsetOf(const std::string &text, std::size_t &offset) const
{
    // A number is tried before an address and handed on without being compared with the ROM's
    // size. The offset is set only on success.
    if (const std::optional<std::size_t> n = parseNumber(text)) {
        offset = *n;
        return std::nullopt;
    }
    const std::optional<std::uint32_t> address = rom::parseSnesAddress(text);
    if (!address)
        return usage("\"" + text + "\" is not an offset or a SNES address");
    const rom::Mapping mapping = image().header.mapping;
    const std::string written = rom::snesAddressText(*address);
    // Without a mapping an address cannot be turned into an offset, though a plain number still
    // works.
    if (mapping == rom::Mapping::None)
        return Failure { ExitBadInput, noHeaderText() + ", so " + written + " means nothing there; give a ROM offset" };
    const std::optional<std::size_t> at = rom::romOffset(*address, mapping);
    if (!at)
        return Failure { ExitBadInput,
            written + " is not ROM in " + romName() + ", a " + rom::mappingName(mapping)
                + " image (work RAM, registers or RAM)" };
    // A mapping can reach beyond the bytes present. An offset equal to the size is refused too, as
    // the last byte lies at size minus one.
    if (*at >= image().data.size())
        return Failure { ExitBadInput,
            written + " lies past the end of " + romName() + " (offset " + rom::offsetText(*at) + ", "
                + countText(image().data.size(), "byte") + ")" };
    offset = *at;
    return std::nullopt;
}

// Only words the failure; the range test is the caller's. The verb follows the count: "1 word ...
// runs", "2 words ... run".
Failure Session::pastTheEnd(std::size_t count, std::size_t offset) const
{
    return { ExitBadInput,
        countText(count, "word") + " from " + rom::offsetText(offset) + (count == 1 ? " runs" : " run")
            + " past the end of " + romName() + " (" + countText(image().data.size(), "byte") + ")" };
}

std::string Session::noHeaderText() const
{
    return "\"" + m_path + "\" has no internal header that scores as LoROM, HiROM or ExHiROM";
}

} // namespace cli
