// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "savestate/MednafenState.h"

#include "savestate/Inflate.h"

#include <cstdio>
#include <optional>
#include <utility>
#include <vector>

namespace savestate {

namespace {

// Finds the colour memory in a mednafen state, gzip-compressed or plain. The bytes are inflated if
// needed, then the header is checked, the preview picture skipped and the sections walked by their
// sizes. The colour memory then comes from variable CGRAM of section PPU, or from a fixed place
// inside variable OmniCat of section DATA. Each size read from the file is compared with the room
// left before it is used to move on, and a mismatch ends in a refusal that gives the reason.
constexpr std::string_view Name = "mednafen state";
constexpr std::string_view Signature = "MDFNSVST";
constexpr std::string_view OldSignature = "MEDNAFENSVESTATE";
constexpr std::size_t HeaderBytes = 32;
constexpr std::size_t SectionNameBytes = 32;
// The module "snes": its core's serialization in OmniCat ("BST1", serializer version 4, ROM
// CRC32, a 512-byte description, work RAM, sound RAM, video RAM, object memory, then the
// colour memory).
constexpr std::uint32_t OmniCatVersion = 4;
// Counted from the "BST1" at the start of the variable's data, not from the start of the state.
constexpr std::size_t OmniCatColorMemory = 263212;

// A stretch of the state's bytes; `at` counts from the start of the whole stream, not of the
// section, so it can be passed to wordsAt as it is.
struct Span {
    std::size_t at = 0;
    std::size_t size = 0;
};

std::string hex32(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(value));
    return text;
}

// The variable `wanted` among the variables of a section's bytes: u8 name length, the name, u32
// size, the data. Nothing when it is not there; `damage` says where the walk left the bytes.
std::optional<Span> findVariable(Bytes bytes, Span section, std::string_view wanted, std::string &damage)
{
    std::size_t at = section.at;
    const std::size_t end = section.at + section.size;
    while (at < end) {
        const std::size_t nameLength = bytes[at];
        // The loop condition leaves at least the length byte to read; this asks for the name and
        // the size field too. Comparing with what is left, rather than adding to `at`, keeps the
        // sum from passing the end unnoticed.
        if (end - at < 1 + nameLength + 4) {
            damage = "a variable's header runs past its section's end";
            return std::nullopt;
        }
        const std::string_view name(reinterpret_cast<const char *>(bytes.data() + at + 1), nameLength);
        const std::size_t size = le32(bytes, at + 1 + nameLength);
        const std::size_t data = at + 1 + nameLength + 4;
        if (size > end - data) {
            damage = "variable " + std::string(name) + " runs past its section's end";
            return std::nullopt;
        }
        // The first variable of that name wins. With CGRAM's length byte at 100, the name fills
        // 101 to 105, the size 106 to 109 and the data starts at 110; 512 bytes of data put the
        // next variable at 622.
        if (name == wanted)
            return Span { data, size };
        at = data + size;
    }
    return std::nullopt;
}

ColorMemoryRead readStream(Bytes stream)
{
    const std::string format(Name);
    if (startsWith(stream, OldSignature))
        return refused(format,
            "it is a state of a mednafen before 1.0 (signature MEDNAFENSVESTATE); only the "
            "layout of 1.29.0 is known");
    if (!startsWith(stream, Signature))
        return refused(format, "it is compressed, but what it holds is not a mednafen state");
    if (stream.size() < HeaderBytes)
        return refused(format, "it is cut short inside its header");
    // Checked before the other header fields, since their meaning is known for this one version
    // only.
    const std::uint32_t version = le32(stream, 16);
    if (version != MednafenVersion)
        return refused(format,
            "it was written by mednafen version " + hex32(version) + "; only the layout of 1.29.0 ("
                + hex32(MednafenVersion) + ") is known");
    const std::uint32_t lengthField = le32(stream, 20);
    // The top bit gives the writer's byte order and the other 31 the state's length: 0x80001000 is
    // a big-endian writer's state of 4096 bytes. The field itself is read as little endian in both
    // cases.
    const bool bigEndian = (lengthField & 0x80000000u) != 0;
    const std::size_t total = lengthField & 0x7FFFFFFFu;
    // A longer stream is accepted; the walk below stops at `total` and ignores what follows.
    if (total > stream.size())
        return refused(format,
            "it is cut short: its header gives " + sizeText(total) + ", the file holds " + sizeText(stream.size()));
    // Three bytes for each pixel, multiplied in 64 bits: fields of 256 and 224 give 172032, so the
    // sections start at byte 172064.
    const std::uint64_t preview = 3ull * le32(stream, 24) * le32(stream, 28);
    // The length is tested against the header first, as the subtraction would wrap round for a
    // smaller total.
    if (total < HeaderBytes || preview > total - HeaderBytes)
        return refused(format, "its preview picture runs past its end");

    std::optional<Span> ppu;
    std::optional<Span> data;
    // Each step moves on by at least the 36 bytes of a section's header, so the walk ends even
    // when sizes are zero. It goes through to `total` after a wanted section is found, so a bad
    // section further on still refuses the state.
    for (std::size_t at = HeaderBytes + static_cast<std::size_t>(preview); at < total;) {
        if (total - at < SectionNameBytes + 4)
            return refused(format, "a section's header is cut short at byte " + std::to_string(at));
        const std::string_view sectionName = paddedName(stream, at, SectionNameBytes);
        const std::size_t size = le32(stream, at + SectionNameBytes);
        const std::size_t start = at + SectionNameBytes + 4;
        if (size > total - start)
            return refused(format, "section " + std::string(sectionName) + " runs past the state's end");
        // A later section of the same name replaces an earlier one, unlike the variables, where
        // the first is taken.
        if (sectionName == "PPU")
            ppu = Span { start, size };
        else if (sectionName == "DATA")
            data = Span { start, size };
        at = start + size;
    }

    std::string damage;
    // PPU is tried first; when it is there, DATA is not looked at, even if PPU turns out to be
    // unusable.
    if (ppu) {
        const std::optional<Span> cgram = findVariable(stream, *ppu, "CGRAM", damage);
        // An empty `damage` means the walk reached the section's end without meeting the name,
        // which tells another console's state from a broken one.
        if (!cgram)
            return refused(format,
                damage.empty() ? "its section PPU holds no colour memory (no variable CGRAM): a state "
                                 "of another console"
                               : "its section PPU is damaged: " + damage);
        if (cgram->size != ColorMemoryBytes)
            return refused(
                format, "its colour memory (variable CGRAM) has " + sizeText(cgram->size) + ", not 512 bytes");
        ColorMemoryRead read;
        read.format = "mednafen 1.29 state, module snes_faust";
        read.words = wordsAt(stream, cgram->at);
        // The host's order: a big-endian writer's 16-bit array elements stand swapped.
        if (bigEndian) {
            // A big-endian writer stores 0x001F as 00 1F, which wordsAt reads as 0x1F00; the swap
            // gives 0x001F again.
            for (std::uint16_t &word : *read.words)
                word = static_cast<std::uint16_t>(word << 8 | word >> 8);
        }
        return read;
    }
    if (data) {
        const std::optional<Span> omni = findVariable(stream, *data, "OmniCat", damage);
        if (!omni)
            return refused(format,
                damage.empty() ? "its section DATA holds no variable OmniCat: a state of another "
                                 "console"
                               : "its section DATA is damaged: " + damage);
        const Bytes core = stream.subspan(omni->at, omni->size);
        // The size test also guards the version read at bytes 4 to 7 below.
        if (!startsWith(core, "BST1") || core.size() < 8)
            return refused(format, "its variable OmniCat does not start with BST1");
        if (le32(core, 4) != OmniCatVersion)
            return refused(format,
                "its module snes wrote serializer version " + std::to_string(le32(core, 4))
                    + "; only version 4 is known");
        // The variable must hold at least 263724 bytes, 263212 before the colour memory and its
        // 512.
        if (core.size() < OmniCatColorMemory + ColorMemoryBytes)
            return refused(format, "its variable OmniCat is cut short before the colour memory");
        ColorMemoryRead read;
        read.format = "mednafen 1.29 state, module snes";
        read.words = wordsAt(core, OmniCatColorMemory);
        return read;
    }
    return refused(format,
        "it has neither section PPU (module snes_faust) nor DATA (module snes): not a state of a "
        "SNES game");
}

} // namespace

const StateFormat mednafenFormat { Name, looksLikeMednafenState, readMednafenState };

bool looksLikeMednafenState(Bytes bytes)
{
    // The first test is the gzip signature, so any gzip file is claimed here; whether it holds a
    // state shows only once readMednafenState has inflated it.
    return startsWith(bytes, "\x1f\x8b") || startsWith(bytes, Signature) || startsWith(bytes, OldSignature);
}

ColorMemoryRead readMednafenState(Bytes bytes, const StateContext &)
{
    if (!startsWith(bytes, "\x1f\x8b"))
        return readStream(bytes);
    const Inflated inflated = inflateStream(bytes, Wrapper::Gzip, MaxStateBytes);
    if (!inflated)
        return refused(std::string(Name), "a gzip file: " + inflated.message);
    // The result holds its own copy of the words and strings, so it outlives the inflated buffer,
    // which goes when this returns.
    return readStream(inflated.bytes);
}

} // namespace savestate
