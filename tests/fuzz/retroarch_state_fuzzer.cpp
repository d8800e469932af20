// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// libFuzzer target: any bytes read as a retroarch state (its container, compressed or not).
#include "StateChecks.h"
#include "savestate/RetroArchState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (!statetest::formatReadingHolds(savestate::retroArchFormat, std::span<const std::uint8_t>(data, size)))
        __builtin_trap();
    return 0;
}
