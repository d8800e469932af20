// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "viewer/PictureChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> bytes(data, size);
    (void)viewer::checks::jpegIsComplete(bytes);
    (void)viewer::checks::gifFirstImageIsComplete(bytes);
    (void)viewer::checks::bmpIsComplete(bytes, true);
    (void)viewer::checks::bmpIsComplete(bytes, false);
    (void)viewer::checks::bmpDimensions(bytes, true);
    (void)viewer::checks::looksLikeMetafile(bytes);
    return 0;
}
