// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/PictureInput.h"

#include "cli/ErrorOutputCapture.h"
#include "cli/PaletteTool.h"
#include "cli/WordInput.h"
#include "viewer/PictureLoader.h"
#include "viewer/PicturePixels.h"

namespace cli {

std::optional<Failure> loadPicture(const std::string &name, QImage &picture)
{
    // What the decoder writes on standard error goes into the one line that tells why
    // the picture cannot be used, and is dropped when it can.
    ErrorOutputCapture decoderOutput;
    const viewer::LoadResult loaded = viewer::loadPicture(QString::fromStdString(name));
    const std::string decoderSaid = decoderOutput.finish();
    if (!loaded.ok()) {
        // A file that is not there or could not be read is the file's failure; the rest are
        // pictures the loader refused.
        const viewer::LoadError error = loaded.error();
        const bool unread = error == viewer::LoadError::NotFound || error == viewer::LoadError::ReadError
            || error == viewer::LoadError::PermissionDenied;
        return Failure { unread ? ExitFileFailed : ExitBadInput,
            "picture \"" + name + "\" cannot be used: " + loaded.reason().toStdString()
                + (decoderSaid.empty() ? "" : "; " + decoderSaid) };
    }
    picture = loaded.picture();
    return std::nullopt;
}

std::optional<Failure> scanPicture(
    Session &session, const Settings &s, const QImage &picture, const rom::ScanOptions &options, PictureScan &scan)
{
    scan.pixels = viewer::corePixels(picture);
    const std::vector<palette::ColorCount> counts = palette::countColors(viewer::pixelView(scan.pixels));
    if (auto f = chooseCurve(session, s.curve, palette::colorsOf(counts), true, scan.curve))
        return f;
    scan.words = palette::wordsUnder(*scan.curve, counts);
    scan.found = session.progress().run("scanning " + session.romName(),
        [&] { return rom::scanPalettes(session.image().data, scan.words.words, options); });
    return std::nullopt;
}

} // namespace cli
