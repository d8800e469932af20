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
// the core's format, the curve of --curve (auto from its distinct colours, told first), its words
// under that curve and the scan's hits.
struct PictureScan {
    QImage pixels;
    std::optional<palette::ScreenCurve> curve;
    palette::PictureWords words;
    rom::ScanResult found;
};
std::optional<Failure> scanPicture(
    Session &session, const Settings &s, const QImage &picture, const rom::ScanOptions &options, PictureScan &scan);

} // namespace cli
