// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "cli/Options.h"
#include "cli/Session.h"
#include "palette/PictureColors.h"
#include "palette/ScreenCurve.h"
#include "rom/PaletteScan.h"

#include <QImage>
#include <optional>
#include <string>

namespace cli {

// The picture of a file named `name` (UTF-8), read by the viewer's loader; the failure tells
// why it cannot be used, with what the decoder wrote on standard error folded into its line.
std::optional<Failure> loadPicture(const std::string &name, QImage &picture);

// A picture's palettes in the session's ROM, as Find Palettes of Picture finds them: its pixels in
// the core's format, the curve of --curve (auto: chosen from its colours), what its colours come
// to (its words, within --tolerance levels), and the scan's hits.
struct PictureScan {
    QImage pixels;
    std::optional<palette::ScreenCurve> curve;
    rom::PictureReading reading;
    palette::PictureWords words; // reading's words and the picture's pixels
    rom::ScanResult found;
    // Told on standard error before the hits: the curve, what was made of the picture.
    std::string curveTold;
    std::string pictureTold;
    std::string name; // the picture file's
};
// The picture's words, read before a ROM is (its survey let go on return); `name` is its file's.
std::optional<Failure> readPicture(
    Session &session, const Settings &s, const std::string &name, const QImage &picture, PictureScan &scan);
// The session's ROM scanned for the words readPicture found, the curve and what was made of the
// picture told first.
void scanForPicture(Session &session, const Settings &s, const rom::ScanOptions &options, PictureScan &scan);
// Both, for a ROM open already.
std::optional<Failure> scanPicture(Session &session, const Settings &s, const std::string &name, const QImage &picture,
    const rom::ScanOptions &options, PictureScan &scan);

} // namespace cli
