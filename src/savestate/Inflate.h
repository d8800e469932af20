// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "savestate/ColorMemory.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Deflate streams (zlib's inflate) with a limit on what they may give: a compressed state's
// bytes are read only up to the size a state can have, so a small file that inflates to
// gigabytes is refused once it passes the limit, never held whole.
namespace savestate {

enum class Wrapper {
    Gzip, // one gzip member (RFC 1952)
    Zlib, // a zlib stream (RFC 1950)
};

struct Inflated {
    std::vector<std::uint8_t> bytes;
    std::size_t used = 0; // input bytes the stream took, its trailer included
    std::string message; // why not; empty when inflated
    explicit operator bool() const { return message.empty(); }
};

// Inflates the one stream at the start of `input` to at most `limit` bytes. Refused: a stream
// that would give more than `limit`, one cut short, one that is damaged.
Inflated inflateStream(Bytes input, Wrapper wrapper, std::size_t limit);

// "16 MiB", "512 KiB", "300 bytes": a size for a message.
std::string sizeText(std::size_t bytes);

} // namespace savestate
