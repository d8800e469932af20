// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "savestate/ColorDump.h"

#include "savestate/Inflate.h"

namespace savestate {

namespace {
// Takes a file for raw colour memory on its size alone: the format entry pairs the size test with
// a reader that repeats it, so a direct call with another size is refused before any word is read.
constexpr std::string_view Name = "colour-memory dump";
}

const StateFormat colorDumpFormat { Name, isColorDump, readColorDump };

bool isColorDump(Bytes bytes)
{
    return bytes.size() == ColorMemoryBytes;
}

ColorMemoryRead readColorDump(Bytes bytes, const StateContext &)
{
    if (!isColorDump(bytes))
        return refused(std::string(Name), "a dump is 512 bytes; this file has " + sizeText(bytes.size()));
    ColorMemoryRead read;
    read.format = Name;
    read.words = wordsAt(bytes, 0);
    return read;
}

} // namespace savestate
