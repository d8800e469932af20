// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "savestate/ColorMemory.h"

#include <algorithm>

namespace savestate {

// Builds the refusals that format readers return and picks little-endian numbers, words and padded
// names out of a byte span. The number, word and name reads index without a bounds check, so a
// reader must test the size before calling them; the signature test checks the size itself.
ColorMemoryRead refused(std::string format, std::string message)
{
    ColorMemoryRead read;
    read.message = "This " + format + " cannot be read: " + message + ".";
    // Moved only after the message has been built from it.
    read.format = std::move(format);
    return read;
}

ColorMemory wordsAt(Bytes bytes, std::size_t at)
{
    ColorMemory words {};
    for (std::size_t i = 0; i < ColorMemoryWords; ++i)
        words[i] = static_cast<std::uint16_t>(bytes[at + 2 * i] | bytes[at + 2 * i + 1] << 8);
    return words;
}

std::uint32_t le32(Bytes bytes, std::size_t at)
{
    // Each byte is widened before its shift: 0x80 moved up 24 places does not fit a signed int.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8
        | static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

std::uint64_t le64(Bytes bytes, std::size_t at)
{
    return static_cast<std::uint64_t>(le32(bytes, at)) | static_cast<std::uint64_t>(le32(bytes, at + 4)) << 32;
}

std::string_view paddedName(Bytes bytes, std::size_t at, std::size_t width)
{
    const std::string_view field(reinterpret_cast<const char *>(bytes.data() + at), width);
    // Without a NUL, find gives npos and the whole field is the name.
    return field.substr(0, field.find('\0'));
}

bool startsWith(Bytes bytes, std::string_view magic)
{
    return bytes.size() >= magic.size()
        && std::equal(magic.begin(), magic.end(), bytes.begin(),
            [](char c, std::uint8_t b) { return static_cast<std::uint8_t>(c) == b; });
}

} // namespace savestate
