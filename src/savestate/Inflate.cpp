// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "savestate/Inflate.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace savestate {

// Inflates one gzip or zlib stream into a buffer that grows as output arrives, and words byte
// counts for messages. The loop leaves with a zlib status and a count of bytes produced, and the
// two together decide between the result and a refusal. A refusal carries its reason and no
// partial output.
std::string sizeText(std::size_t bytes)
{
    if (bytes >= 1024 * 1024 && bytes % (1024 * 1024) == 0)
        return std::to_string(bytes / (1024 * 1024)) + " MiB";
    // Only exact multiples get a unit: 2048 gives "2 KiB", 1536 stays "1536 bytes".
    if (bytes >= 1024 && bytes % 1024 == 0)
        return std::to_string(bytes / 1024) + " KiB";
    return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
}

Inflated inflateStream(Bytes input, Wrapper wrapper, std::size_t limit)
{
    Inflated out;
    if (input.size() > std::numeric_limits<uInt>::max()) {
        out.message = "the compressed data is too large";
        return out;
    }
    z_stream stream {};
    // 16 + the window: a gzip wrapper only; the window alone: a zlib one.
    const int bits = wrapper == Wrapper::Gzip ? 16 + MAX_WBITS : MAX_WBITS;
    if (inflateInit2(&stream, bits) != Z_OK) {
        out.message = "the decompressor could not start";
        return out;
    }
    stream.next_in = const_cast<Bytef *>(input.data());
    stream.avail_in = static_cast<uInt>(input.size());
    // One byte past the limit tells a stream that gives more than it from one that ends there.
    const std::size_t most = limit + 1;
    std::size_t have = 0;
    int status = Z_OK;
    while (status == Z_OK) {
        if (have == out.bytes.size()) {
            if (out.bytes.size() == most)
                break;
            // Starts at 64 KiB and doubles, capped at `most`: with a 16 MiB limit the last step
            // goes from 16 MiB to 16 MiB + 1.
            out.bytes.resize(std::min(most, std::max<std::size_t>(64 * 1024, out.bytes.size() * 2)));
        }
        stream.next_out = out.bytes.data() + have;
        stream.avail_out = static_cast<uInt>(std::min<std::size_t>(out.bytes.size() - have, 1 << 30));
        const uInt before = stream.avail_out;
        status = inflate(&stream, Z_NO_FLUSH);
        // Counts what this call wrote, as the space offered may be less than the buffer has left.
        have += before - stream.avail_out;
        if (status == Z_BUF_ERROR && stream.avail_out == 0)
            status = Z_OK; // the output was full: grow it
        else if (status == Z_BUF_ERROR)
            break; // no more input: cut short
    }
    out.used = input.size() - stream.avail_in;
    inflateEnd(&stream);
    out.bytes.resize(have);
    // Both tests are needed: a stream can end properly on the one extra byte and still be over the
    // limit.
    if (status == Z_STREAM_END && have <= limit)
        return out;
    out.bytes.clear();
    out.bytes.shrink_to_fit();
    // Tested before the status, which may still be Z_OK after the loop stopped at a full buffer
    // and would then read as cut short.
    if (have > limit)
        out.message = "it inflates to more than " + sizeText(limit) + ", more than any state holds";
    else if (status == Z_DATA_ERROR || status == Z_NEED_DICT)
        out.message = "its compressed data is damaged";
    else if (status == Z_MEM_ERROR)
        out.message = "there was not enough memory to decompress it";
    else
        out.message = "its compressed data is cut short";
    return out;
}

} // namespace savestate
