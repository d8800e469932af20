// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// libFuzzer target: any bytes read as a bsnes-mercury state, laid over zeros of the length of a
// state without cartridge RAM so that the reader gets past its length check.
#include "StateChecks.h"
#include "savestate/MercuryState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (!statetest::formatReadingHolds(
            savestate::mercuryFormat, std::span<const std::uint8_t>(data, size), savestate::MercuryBytesWithoutRam))
        __builtin_trap();
    return 0;
}
