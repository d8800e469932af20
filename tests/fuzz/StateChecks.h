// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

// What must hold for any bytes read as a colour-memory dump or a saved state, and the
// compressed forms the emulators write, made here with zlib's deflate. Used by the libFuzzer
// target and by the bounded runs and hand-made files of the unit tests.

#include "savestate/ColorMemory.h"
#include "savestate/StateFile.h"

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace statetest {

using ByteVector = std::vector<std::uint8_t>;

// The bytes deflated as one gzip member (`gzip`) or one zlib stream.
inline ByteVector deflated(std::span<const std::uint8_t> bytes, bool gzip)
{
    z_stream stream {};
    deflateInit2(&stream, 6, Z_DEFLATED, gzip ? 16 + MAX_WBITS : MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    ByteVector out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 64);
    stream.next_in = const_cast<Bytef *>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

inline void putLe32(ByteVector &out, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A retroarch container ("RASTATE", version 1) compressed as retroarch does: "#RZIPv", version
// 1, '#', the chunk size, the total size, then each chunk as its size and a zlib stream.
inline ByteVector rzipOf(std::span<const std::uint8_t> bytes, std::uint32_t chunk = 128 * 1024)
{
    ByteVector out = { '#', 'R', 'Z', 'I', 'P', 'v', 1, '#' };
    putLe32(out, chunk);
    putLe32(out, static_cast<std::uint32_t>(bytes.size()));
    putLe32(out, 0);
    for (std::size_t at = 0; at < bytes.size(); at += chunk) {
        const ByteVector part = deflated(bytes.subspan(at, std::min<std::size_t>(chunk, bytes.size() - at)), false);
        putLe32(out, static_cast<std::uint32_t>(part.size()));
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Two reads agree: the same words, or the same refusal.
inline bool sameRead(const savestate::ColorMemoryRead &a, const savestate::ColorMemoryRead &b)
{
    return a.words == b.words && a.message == b.message;
}

// A read is either the words with the format they were read as and no message, or a refusal
// with a sentence and no words.
inline bool wellFormed(const savestate::ColorMemoryRead &read)
{
    if (read.words)
        return read.message.empty() && !read.format.empty();
    return !read.message.empty() && read.message.back() == '.';
}

// Any bytes, read with each context a ROM can give: every read well formed; every format's
// reader, given bytes that are not its own, refuses them; and a plain mednafen stream or
// retroarch container reads the same once compressed as the emulator compresses it.
inline bool stateReadingHolds(std::span<const std::uint8_t> input)
{
    using namespace savestate;
    for (const std::optional<std::size_t> ram :
        { std::optional<std::size_t> {}, std::optional<std::size_t> { 0 }, std::optional<std::size_t> { 8192 } }) {
        const StateContext context { ram };
        const ColorMemoryRead read = readColorMemory(input, context);
        if (!wellFormed(read))
            return false;
        for (const StateFormat *format : stateFormats()) {
            const ColorMemoryRead own = format->read(input, context);
            if (!wellFormed(own) || (own.words && !format->recognises(input)))
                return false;
        }
        const bool plainMednafen = startsWith(input, "MDFNSVST");
        const bool plainContainer = startsWith(input, "RASTATE");
        if (plainMednafen && !sameRead(read, readColorMemory(deflated(input, true), context)))
            return false;
        if (plainContainer
            && !sameRead(
                read, readColorMemory(rzipOf(input, static_cast<std::uint32_t>(1 + input.size() / 3)), context)))
            return false;
    }
    return true;
}

// One format's reader on any bytes, as its fuzz target gives them: every read well formed, and
// only the format's own signature read. `padTo` lays the input over zeros of that size first,
// so that a reader that takes only one length (a bsnes-mercury state) reaches past its header.
inline bool formatReadingHolds(
    const savestate::StateFormat &format, std::span<const std::uint8_t> input, std::size_t padTo = 0)
{
    ByteVector bytes(input.begin(), input.end());
    if (bytes.size() < padTo)
        bytes.resize(padTo, 0);
    for (const std::optional<std::size_t> ram :
        { std::optional<std::size_t> {}, std::optional<std::size_t> { 0 }, std::optional<std::size_t> { 8192 } }) {
        const savestate::ColorMemoryRead read = format.read(bytes, savestate::StateContext { ram });
        if (!wellFormed(read) || (read.words && !format.recognises(bytes)))
            return false;
    }
    return true;
}

} // namespace statetest
