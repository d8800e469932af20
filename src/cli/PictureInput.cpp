// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "cli/PictureInput.h"

#include "cli/ErrorOutputCapture.h"
#include "cli/PaletteTool.h"
#include "cli/WordInput.h"
#include "viewer/PictureLoader.h"
#include "viewer/PicturePixels.h"

#include <QImageReader>
#include <cstdio>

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

namespace {

std::string percentText(std::size_t part, std::size_t whole)
{
    char text[32];
    std::snprintf(
        text, sizeof text, "%.1f%%", whole == 0 ? 0.0 : 100.0 * static_cast<double>(part) / static_cast<double>(whole));
    return text;
}

// What the scan made of the picture: a JPEG (by its content) or a picture of few exact colours
// (a lossy or smoothed copy), the colours that were only blends of their neighbours, and the
// tolerance the colours off the curve were matched within; empty when there is nothing to say.
std::string pictureText(const Settings &s, const std::string &name, const rom::PictureReading &reading)
{
    const bool jpeg = QImageReader::imageFormat(QString::fromStdString(name)) == "jpeg";
    std::string told;
    if (jpeg || reading.fewExact()) {
        told = std::string(jpeg ? "JPEG, " : "few exact colours, ") + std::to_string(reading.guess.exact) + " of "
            + countText(reading.guess.colors, "colour") + " exact ("
            + percentText(reading.guess.exact, reading.guess.colors) + ")";
    }
    if (reading.betweenColors != 0) {
        told += std::string(told.empty() ? "" : "; ") + std::to_string(reading.betweenColors) + " of "
            + countText(reading.colors, "colour")
            + " only between two neighbours (a blend: colour bleed, a filter), left out";
    }
    if (reading.tolerance != 0 || s.wasGiven("--tolerance")) {
        told += std::string(told.empty() ? "" : "; ")
            + (reading.tolerance == 0 ? std::string("exact colours alone counted")
                                      : "colours off the curve matched within "
                        + countText(static_cast<std::size_t>(reading.tolerance), "level"))
            + " (--tolerance " + std::to_string(reading.tolerance) + ")";
    }
    return told;
}

} // namespace

std::optional<Failure> readPicture(
    Session &session, const Settings &s, const std::string &name, const QImage &picture, PictureScan &scan)
{
    // A curve given is told as it was given; "auto" is chosen from the picture's colours.
    if (s.curve != "auto") {
        if (auto f = chooseCurve(session, s.curve, {}, false, scan.curve))
            return f;
        scan.curveTold = "curve: " + s.curve;
    }
    rom::PictureScanOptions options;
    options.curve = scan.curve ? &*scan.curve : nullptr;
    if (s.wasGiven("--tolerance"))
        options.tolerance = s.tolerance;
    scan.pixels = viewer::corePixels(picture);
    scan.reading = rom::readPicture(viewer::pixelView(scan.pixels), options);
    if (!scan.curve) {
        scan.curve = palette::builtInCurve(scan.reading.guess.curve);
        scan.curveTold = curveGuessText(scan.reading.guess);
    }
    scan.name = name;
    scan.pictureTold = pictureText(s, name, scan.reading);
    scan.words.words = scan.reading.words;
    scan.words.pixels = scan.reading.pixels;
    return std::nullopt;
}

void scanForPicture(Session &session, const Settings &s, const rom::ScanOptions &options, PictureScan &scan)
{
    rom::PictureScan scanned;
    static_cast<rom::PictureReading &>(scanned) = scan.reading;
    scanned.result = session.progress().run("scanning " + session.romName(),
        [&] { return rom::scanPalettes(session.image().data, scan.words.words, scan.reading.scanOptions(options)); });
    // A lossy picture's curve, when guessed, is the one under which the ROM explains it best.
    rom::PictureScanOptions again;
    again.scan = options;
    if (s.wasGiven("--tolerance"))
        again.tolerance = s.tolerance;
    if (rom::chooseCurveByScan(session.image().data, viewer::pixelView(scan.pixels), again, scanned)) {
        scan.curve = palette::builtInCurve(scanned.guess.curve);
        scan.curveTold = curveGuessText(scanned.guess);
        scan.pictureTold = pictureText(s, scan.name, scanned);
        scan.words.words = scanned.words;
    }
    scan.reading = scanned;
    scan.found = std::move(scanned.result);
    session.tell(scan.curveTold);
    if (!scan.pictureTold.empty())
        session.tell("picture: " + scan.pictureTold);
}

std::optional<Failure> scanPicture(Session &session, const Settings &s, const std::string &name, const QImage &picture,
    const rom::ScanOptions &options, PictureScan &scan)
{
    if (auto f = readPicture(session, s, name, picture, scan))
        return f;
    scanForPicture(session, s, options, scan);
    return std::nullopt;
}

} // namespace cli
