// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "savestate/RetroArchState.h"

#include "savestate/Inflate.h"
#include "savestate/MercuryState.h"

#include <optional>
#include <vector>

namespace savestate {

namespace {

constexpr std::string_view Name = "retroarch state";
constexpr std::string_view Compressed = "#RZIPv";
constexpr std::size_t CompressedHeader = 20; // signature, version, '#', chunk size, total size
constexpr std::string_view Container = "RASTATE";
constexpr std::size_t ContainerHeader = 8; // signature, version

// The chunks of a compressed file inflated, or why not.
Inflated inflateChunks(Bytes bytes)
{
    Inflated out;
    // The fixed header must be whole before its bytes 6 to 19 are read.
    if (bytes.size() < CompressedHeader) {
        out.message = "it is cut short inside its header";
        return out;
    }
    if (bytes[6] != 1 || bytes[7] != '#') {
        out.message = "its compression is of version " + std::to_string(bytes[6]) + "; only version 1 is known";
        return out;
    }
    const std::uint32_t chunk = le32(bytes, 8);
    const std::uint64_t total = le64(bytes, 12);
    // The total comes from the file, so it is capped before it sizes the reservation and is
    // narrowed to std::size_t.
    if (total > MaxStateBytes) {
        out.message = "it inflates to more than " + sizeText(MaxStateBytes) + ", more than any state holds";
        return out;
    }
    // With a chunk size of 0 each stream below would get an output limit of 0 and the total could
    // not be reached.
    if (chunk == 0) {
        out.message = "its chunk size is 0: the file is damaged";
        return out;
    }
    out.bytes.reserve(static_cast<std::size_t>(total));
    // This position never passes the end of the bytes, which keeps the subtractions in the loop
    // from wrapping. A total of 0 skips the loop and leaves the output empty.
    std::size_t at = CompressedHeader;
    while (out.bytes.size() < total) {
        if (bytes.size() - at < 4) {
            out.message = "it is cut short: " + sizeText(out.bytes.size()) + " of its " + sizeText(total) + " inflated";
            return out;
        }
        const std::size_t size = le32(bytes, at);
        at += 4;
        // Comparing with what remains, rather than adding the size to the position, leaves no sum
        // that could overflow.
        if (size > bytes.size() - at) {
            out.message = "it is cut short inside a compressed chunk";
            return out;
        }
        // The last chunk may be shorter than the rest: for a total of 300000 and chunks of 131072
        // the limits are 131072, 131072 and 37856.
        const std::size_t left = static_cast<std::size_t>(total) - out.bytes.size();
        Inflated part = inflateStream(bytes.subspan(at, size), Wrapper::Zlib, std::min<std::size_t>(chunk, left));
        if (!part) {
            out.message = part.message;
            return out;
        }
        // Every round has to add output, since the loop ends by the amount inflated.
        if (part.bytes.empty()) {
            out.message = "a compressed chunk is empty: the file is damaged";
            return out;
        }
        out.bytes.insert(out.bytes.end(), part.bytes.begin(), part.bytes.end());
        at += size;
    }
    return out;
}

} // namespace

const StateFormat retroArchFormat { Name, looksLikeRetroArchState, readRetroArchState };

bool looksLikeRetroArchState(Bytes bytes)
{
    return startsWith(bytes, Compressed) || startsWith(bytes, Container);
}

ColorMemoryRead readRetroArchState(Bytes bytes, const StateContext &context)
{
    const std::string format(Name);
    // This stands outside the branch because the container, and later the core's block, view its
    // bytes up to the end of the function.
    Inflated inflated;
    Bytes container = bytes;
    if (startsWith(bytes, Compressed)) {
        inflated = inflateChunks(bytes);
        if (!inflated)
            return refused(format, "a compressed state: " + inflated.message);
        container = inflated.bytes;
    }
    // For a compressed file only the outer signature has been seen so far, so the inflated bytes
    // are tested here.
    if (!startsWith(container, Container))
        return refused(format, "it is compressed, but what it holds is not a retroarch state");
    // The signature is 7 bytes long, so a file can match it and still lack the version byte at
    // index 7.
    if (container.size() < ContainerHeader)
        return refused(format, "it is cut short inside its header");
    if (container[7] != 1)
        return refused(
            format, "its container is of version " + std::to_string(container[7]) + "; only version 1 is known");
    std::optional<Bytes> core;
    // The walk stops at the first MEM block; what follows it, END included, is then not examined.
    for (std::size_t at = ContainerHeader; !core;) {
        if (container.size() - at < 8)
            return refused(format, "it ends before its block END");
        const std::string_view tag(reinterpret_cast<const char *>(container.data() + at), 4);
        const std::size_t size = le32(container, at + 4);
        // END is tested before the size is, so the size in its header does not matter.
        if (tag == "END ")
            break;
        // At least 8 bytes remain here, so the subtraction cannot wrap.
        if (size > container.size() - at - 8)
            return refused(format, "its block \"" + std::string(tag) + "\" runs past the file's end");
        if (tag == "MEM ")
            core = container.subspan(at + 8, size);
        // Each block's bytes are padded to a multiple of 8.
        const std::size_t padded = (size + 7) / 8 * 8;
        // A size of 5 advances by 8 + 8 bytes, a size of 16 by 8 + 16. The cap lets a last block
        // lack its padding: the position then lands on the end, not past it.
        at += 8 + std::min(padded, container.size() - at - 8);
    }
    if (!core)
        return refused(format, "it holds no core state (block MEM)");
    if (!looksLikeMercuryState(*core))
        return refused(format, "it holds the state of a core whose states Quillo does not read (only bsnes-mercury's)");
    ColorMemoryRead read = readMercuryState(*core, context);
    // A state that was read is then named "retroarch state of a bsnes-mercury v094 state, profile
    // Balanced".
    read.format = "retroarch state of a " + read.format;
    return read;
}

} // namespace savestate
