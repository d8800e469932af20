// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Commands.h"

#include "cli/PaletteTool.h"
#include "cli/PictureInput.h"
#include "color/WordText.h"
#include "files/FileAccess.h"
#include "rom/PaletteScan.h"
#include "savestate/ColorDump.h"
#include "savestate/StateFile.h"

#include <cstdio>
#include <cstring>

namespace cli {

// Matches the colours of a picture against a ROM and lists where palettes hold enough of them. A
// recognised saved state goes to scanState instead, except a colour dump, which is tried as a
// picture first. The picture is reduced to words before the ROM is opened; scanForPicture then
// fills in the hits, and each is handed to the session as a plain line with its JSON counterpart.
// A returned failure keeps those lines from being written.
std::optional<Failure> scan(Session &session, const Settings &s)
{
    if (s.plain.size() != 2)
        return usage("scan takes a ROM and a PICTURE (or a saved STATE)");
    // The second file by its content, not its name: a saved state by its signature; a dump of
    // the colour memory by its size, where the viewer reads no picture in it.
    const savestate::StateFormat *state = savestate::stateFormatOfFile(files::pathFromUtf8(s.plain[1]));
    // A colour dump is known by size alone, which a real picture may share, so it stays in state
    // as a fallback.
    if (state && state != &savestate::colorDumpFormat)
        return scanState(session, s);
    if (s.window != 4 && s.window != 8 && s.window != 16)
        return usage("scan's --window takes 4, 8 or 16");
    // Zero stands for no minimum given and becomes 3, the most a window of 4 can meet, since
    // colour 0 is not counted.
    const std::size_t atLeast = s.atLeast == 0 ? 3 : s.atLeast;
    if (atLeast > s.window - 1)
        return usage("--at-least asks for more words than a window of " + std::to_string(s.window)
            + " holds beside its colour 0");
    PictureScan scanned;
    {
        // The picture's words first, its pixels and their survey let go before the ROM is read.
        QImage picture;
        // The loader's failure is dropped for a dump, because the file is then read as a state;
        // otherwise it is the answer.
        if (auto f = loadPicture(s.plain[1], picture))
            return state ? scanState(session, s) : f;
        if (auto f = readPicture(session, s, s.plain[1], picture, scanned))
            return f;
        scanned.pixels = QImage();
    }
    if (auto f = session.open(s.plain[0]))
        return f;
    scanForPicture(session, s, { .window = s.window, .atLeast = atLeast, .limit = s.limit }, scanned);
    const palette::PictureWords &words = scanned.words;
    const rom::ScanResult &found = scanned.found;
    // Tests the total, not the listed hits, which the limit may cut short.
    if (found.total == 0)
        return Failure { ExitNotFound,
            "not found in " + session.romName() + ": no palette of " + countText(s.window, "word") + " holds "
                + std::to_string(atLeast) + " of the words of picture \"" + s.plain[1] + "\"" };
    for (const rom::ScanHit &hit : found.hits) {
        const std::optional<std::string> address = session.addressOf(hit.offset);
        // A picture without counted pixels gives 0.0 rather than a division by zero.
        const double share
            = words.pixels ? 100.0 * static_cast<double>(hit.pixels) / static_cast<double>(words.pixels) : 0.0;
        // One text serves both forms: 50 of 200 pixels gives "25.0%" in the plain line, and JSON
        // drops the last character to leave "25.0".
        char shareText[32];
        std::snprintf(shareText, sizeof shareText, "%.1f%%", share);
        session.print(rom::offsetText(hit.offset) + " " + address.value_or("-") + " " + std::to_string(hit.matched)
                + " " + shareText + " " + std::to_string(hit.window),
            JsonLine()
                .number("offset", hit.offset)
                .maybeText("address", address)
                .number("matched", hit.matched)
                .number("distinct", hit.distinct)
                .number("window", hit.window)
                .number("palette", hit.palette)
                .number("palettes", hit.palettes())
                .number("pixels", hit.pixels)
                .text("share", std::string(shareText, std::strlen(shareText) - 1)));
    }
    session.tellListed(found.total, found.hits.size());
    return std::nullopt;
}

} // namespace cli
