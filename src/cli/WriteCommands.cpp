// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Commands.h"

#include "cli/PaletteTool.h"
#include "cli/WordInput.h"
#include "color/WordText.h"
#include "files/FileAccess.h"
#include "files/FilePlace.h"
#include "rom/Patch.h"

#include <array>
#include <utility>

namespace cli {

namespace {

// The output choice (-o OUT | --in-place) and the patch names, checked: no two of the ROM,
// the output and the patches may be one file, whatever names reach it.
std::optional<Failure> checkOutput(const Settings &s, std::string &path)
{
    // The two sides are equal when both choices are given or neither is, so this one test refuses
    // both mistakes.
    if (s.inPlace == !s.output.empty())
        return usage("give either -o OUT or --in-place");
    // Has to come before s.plain[0] is used, here and in the table below; set and fixChecksum call
    // this function before their own argument counts.
    if (s.plain.empty())
        return usage("no ROM given");
    path = s.inPlace ? s.plain[0] : s.output;
    if (!s.ips.empty() && rom::patchKindOf(files::pathFromUtf8(s.ips)) != rom::PatchKind::Ips)
        return usage("--ips takes a file name ending in .ips");
    if (!s.bps.empty() && rom::patchKindOf(files::pathFromUtf8(s.bps)) != rom::PatchKind::Bps)
        return usage("--bps takes a file name ending in .bps");
    // A null name marks an entry not in use. With --in-place the "-o" entry is null, since the
    // output is then the ROM on purpose and would clash with the first entry.
    const std::array<std::pair<std::string_view, const std::string *>, 4> files { {
        { "the ROM", &s.plain[0] },
        { "-o", s.inPlace ? nullptr : &s.output },
        { "--ips", s.ips.empty() ? nullptr : &s.ips },
        { "--bps", s.bps.empty() ? nullptr : &s.bps },
    } };
    // Compares each pair once. The hint about --in-place belongs only to the pair 0 and 1, the ROM
    // and -o.
    for (std::size_t i = 0; i < files.size(); ++i)
        for (std::size_t j = i + 1; j < files.size(); ++j)
            if (files[i].second && files[j].second
                && files::sameFile(files::pathFromUtf8(*files[i].second), files::pathFromUtf8(*files[j].second)))
                return usage(std::string(files[j].first) + " and " + std::string(files[i].first)
                    + " name the same file, \"" + *files[j].second + "\""
                    + (i == 0 && j == 1 ? "; to change the ROM itself give --in-place" : ""));
    return std::nullopt;
}

// A checksum is fixed on every save unless --no-checksum; so a file without a header is written
// only with it, and so are words on the header's checksum and complement, which the save would
// overwrite.
std::optional<Failure> checkChecksum(const Session &session, const Settings &s, std::size_t offset, std::size_t words)
{
    if (s.noChecksum)
        return std::nullopt;
    // Needs an open ROM, so it is called after session.open.
    const rom::HeaderInfo &header = session.image().header;
    if (header.mapping == rom::Mapping::None)
        return Failure { ExitBadInput,
            session.noHeaderText() + ", so no checksum can be fixed; give --no-checksum to write it without one" };
    // The protected bytes run from `fields` up to but not including `fieldsEnd`, two bytes past
    // the start of the checksum. A write overlaps when it starts before the end and ends after the
    // start: with fields at 0x7FDC, two words at 0x7FD8 end exactly at 0x7FDC and pass, while
    // three reach 0x7FDE and are refused.
    const std::size_t fields = header.place + rom::ComplementField;
    const std::size_t fieldsEnd = header.place + rom::ChecksumField + 2;
    if (offset < fieldsEnd && offset + 2 * words > fields)
        return Failure { ExitBadInput,
            rom::offsetText(fields) + " to " + rom::offsetText(fieldsEnd - 1) + " of " + session.romName()
                + " hold the header's checksum complement and checksum, which every save fixes; give --no-checksum"
                  " to write these words and leave the checksum as it is" };
    return std::nullopt;
}

// Expects the edits to be in the session's editor already. Patches and save use the same checksum
// choice, so a patch yields the same bytes as the saved ROM.
std::optional<Failure> saveAndPatch(Session &session, const Settings &s, const std::string &path)
{
    const rom::Checksum checksum = s.noChecksum ? rom::Checksum::AsItIs : rom::Checksum::Fix;
    // The patches first: they are made from the edited bytes with the checksum as the save
    // stores it, and a patch that cannot be written leaves the ROM as it was.
    std::string written;
    for (const std::string &patch : { s.ips, s.bps }) {
        if (patch.empty())
            continue;
        const rom::SaveResult result = session.editor().exportPatch(files::pathFromUtf8(patch), checksum);
        if (!result.saved)
            return fileFailure(result.fault, result.message + written);
        if (!result.message.empty())
            session.tell(result.message); // what the save could not keep, an owner
        written += (written.empty() ? " (written: \"" : ", \"") + patch + "\"";
    }
    const rom::RomEditor::Saved saved = session.editor().save(files::pathFromUtf8(path), checksum);
    if (!saved.result.saved)
        return fileFailure(saved.result.fault, saved.result.message + (written.empty() ? "" : written + ")"));
    if (!saved.result.message.empty())
        session.tell(saved.result.message);
    // Set only once the ROM is written, so that a later failure of standard output can be told
    // together with the fact that the file has changed.
    session.markSaved();
    return std::nullopt;
}

} // namespace

// Checks the arguments and collects the words before opening the ROM, then edits in memory;
// nothing reaches the disk until saveAndPatch, so an earlier failure leaves the files alone.
std::optional<Failure> set(Session &session, const Settings &s)
{
    std::string path;
    if (auto f = checkOutput(s, path))
        return f;
    if (s.plain.size() < 2)
        return usage("set takes a ROM, an OFFSET and at least one WORD");
    if (!Session::isOffsetText(s.plain[1]))
        return usage("\"" + s.plain[1] + "\" is not an offset or a SNES address");
    std::vector<std::uint16_t> words;
    if (auto f = collectWords(session, s, 2, words))
        return f;
    // The words may come from --from alone, so the count of plain arguments above could not settle
    // this; only the collected list shows whether there is anything to write.
    if (words.empty())
        return usage("set takes a ROM, an OFFSET and at least one WORD");
    if (auto f = session.open(s.plain[0]))
        return f;
    // A SNES address is read through the ROM's mapping, so this has to wait until the ROM is open.
    std::size_t offset = 0;
    if (auto f = session.offsetOf(s.plain[1], offset))
        return f;
    if (auto f = checkChecksum(session, s, offset, words.size()))
        return f;
    // The old words must be read before writeWords replaces them. Word i lies 2 * i bytes on: from
    // offset 0x100, the third word is at 0x104.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::size_t at = offset + 2 * i;
        const std::optional<std::uint16_t> old = session.editor().wordAt(at);
        // A word past the end stops the listing only; writeWords below then refuses the write. The
        // lines queued so far are not printed, as the command fails.
        if (!old)
            break;
        session.print(rom::offsetText(at) + " " + rom::wordText(*old) + " -> " + rom::wordText(words[i]),
            JsonLine()
                .number("offset", at)
                .maybeText("address", session.addressOf(at))
                .text("old", rom::wordText(*old))
                .text("new", rom::wordText(words[i])));
    }
    if (!session.editor().writeWords(offset, words))
        return session.pastTheEnd(words.size(), offset);
    return saveAndPatch(session, s, path);
}

std::optional<Failure> fixChecksum(Session &session, const Settings &s)
{
    std::string path;
    if (auto f = checkOutput(s, path))
        return f;
    if (s.plain.size() != 1)
        return usage("fix-checksum takes one ROM");
    if (auto f = session.open(s.plain[0]))
        return f;
    // Without a header there is no place for a checksum, so this stops before any patch or ROM is
    // written.
    if (session.image().header.mapping == rom::Mapping::None)
        return Failure { ExitBadInput, session.noHeaderText() + ": no checksum to fix" };
    if (auto f = saveAndPatch(session, s, path))
        return f;
    // Read after saveAndPatch, not before, because the save is the step that fixes the checksum.
    const std::string checksum = rom::wordText(session.image().header.storedChecksum);
    session.print("checksum: " + checksum, JsonLine().text("checksum", checksum));
    return std::nullopt;
}

} // namespace cli
