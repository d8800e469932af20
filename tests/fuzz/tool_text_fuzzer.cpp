// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// libFuzzer target: any bytes as the colour words quillo-palette reads from its standard input
// and as a SNES address given as an OFFSET.
#include "ToolTextChecks.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    for (const std::size_t maxWords : { std::size_t { 1 }, std::size_t { 16 }, std::size_t { 4096 } })
        if (!romtest::wordListKeepsItsPromises(text, maxWords))
            __builtin_trap();
    if (!romtest::addressTextKeepsItsPromises(text))
        __builtin_trap();
    return 0;
}
