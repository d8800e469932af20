// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// libFuzzer target: any bytes read as a mednafen 1.29 state (gzip or plain).
#include "StateChecks.h"
#include "savestate/MednafenState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (!statetest::formatReadingHolds(savestate::mednafenFormat, std::span<const std::uint8_t>(data, size)))
        __builtin_trap();
    return 0;
}
