// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// libFuzzer target: any bytes as tiles of every format, and as a picture recoloured from a ROM.
#include "GfxChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::span<const std::uint8_t> input(data, size);
    if (!gfxtest::tilesHold(input) || !gfxtest::recolourHolds(input))
        __builtin_trap();
    return 0;
}
