// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/Commands.h"

#include "cli/ErrorOutputCapture.h"
#include "cli/PaletteTool.h"
#include "cli/WordInput.h"
#include "color/WordText.h"
#include "palette/PictureColors.h"
#include "rom/PaletteScan.h"
#include "viewer/PictureLoader.h"
#include "viewer/PicturePixels.h"

#include <cstdio>
#include <cstring>

namespace cli {

std::optional<Failure> scan(Session &session, const Settings &s)
{
    if (s.plain.size() != 2)
        return usage("scan takes a ROM and a PICTURE");
    if (s.window != 4 && s.window != 8 && s.window != 16)
        return usage("scan's --window takes 4, 8 or 16");
    const std::size_t atLeast = s.atLeast == 0 ? 3 : s.atLeast;
    if (atLeast > s.window - 1)
        return usage("--at-least asks for more words than a window of " + std::to_string(s.window)
            + " holds beside its colour 0");
    // What the decoder writes on standard error goes into the one line that tells why
    // the picture cannot be used, and is dropped when it can.
    ErrorOutputCapture decoderOutput;
    const viewer::LoadResult loaded = viewer::loadPicture(QString::fromStdString(s.plain[1]));
    const std::string decoderSaid = decoderOutput.finish();
    if (!loaded.ok()) {
        // A file that is not there or could not be read is the file's failure; the rest are
        // pictures the loader refused.
        const viewer::LoadError error = loaded.error();
        const bool unread = error == viewer::LoadError::NotFound || error == viewer::LoadError::ReadError
            || error == viewer::LoadError::PermissionDenied;
        return Failure { unread ? ExitFileFailed : ExitBadInput,
            "picture \"" + s.plain[1] + "\" cannot be used: " + loaded.reason().toStdString()
                + (decoderSaid.empty() ? "" : "; " + decoderSaid) };
    }
    if (auto f = session.open(s.plain[0]))
        return f;
    const std::vector<palette::ColorCount> counts = viewer::countPictureColors(loaded.picture());
    std::optional<palette::ScreenCurve> curve;
    if (auto f = chooseCurve(session, s.curve, palette::colorsOf(counts), true, curve))
        return f;
    const palette::PictureWords words = palette::wordsUnder(*curve, counts);
    const rom::ScanResult found = session.progress().run("scanning " + session.romName(), [&] {
        return rom::scanPalettes(
            session.image().data, words.words, { .window = s.window, .atLeast = atLeast, .limit = s.limit });
    });
    if (found.total == 0)
        return Failure { ExitNotFound,
            "not found in " + session.romName() + ": no window of " + countText(s.window, "word") + " holds "
                + std::to_string(atLeast) + " of the words of picture \"" + s.plain[1] + "\"" };
    for (const rom::ScanHit &hit : found.hits) {
        const std::optional<std::string> address = session.addressOf(hit.offset);
        const double share
            = words.pixels ? 100.0 * static_cast<double>(hit.pixels) / static_cast<double>(words.pixels) : 0.0;
        char shareText[32];
        std::snprintf(shareText, sizeof shareText, "%.1f%%", share);
        session.print(rom::offsetText(hit.offset) + " " + address.value_or("-") + " " + std::to_string(hit.matched)
                + " " + shareText,
            JsonLine()
                .number("offset", hit.offset)
                .maybeText("address", address)
                .number("matched", hit.matched)
                .number("distinct", hit.distinct)
                .number("window", hit.window)
                .number("pixels", hit.pixels)
                .text("share", std::string(shareText, std::strlen(shareText) - 1)));
    }
    session.tellListed(found.total, found.hits.size());
    return std::nullopt;
}

} // namespace cli
