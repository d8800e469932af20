// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "viewer/PictureChecks.h"

#include <cstdint>
#include <span>

// Every structure check the loader makes, on the same bytes; none may crash or read outside them.
inline void runEveryPictureCheck(std::span<const std::uint8_t> bytes)
{
    (void)viewer::checks::jpegIsComplete(bytes);
    (void)viewer::checks::gifFirstImageIsComplete(bytes);
    (void)viewer::checks::bmpIsComplete(bytes, true);
    (void)viewer::checks::bmpIsComplete(bytes, false);
    (void)viewer::checks::bmpDimensions(bytes, true);
    (void)viewer::checks::looksLikeMetafile(bytes);
}
