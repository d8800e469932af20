// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "savestate/MercuryState.h"

#include "savestate/Inflate.h"

#include <algorithm>
#include <cctype>

namespace savestate {

namespace {
constexpr std::string_view Name = "bsnes-mercury state";
// The hash follows the 4-byte signature and the 4-byte version and ends at byte 72; the 512 bytes
// from there to the profile's name are not looked at.
constexpr std::size_t HashField = 8;
constexpr std::size_t HashDigits = 64;
constexpr std::size_t ProfileField = 584;
constexpr std::size_t ProfileBytes = 16;
constexpr std::string_view KnownProfile = "Balanced";
} // namespace

const StateFormat mercuryFormat { Name, looksLikeMercuryState, readMercuryState };

bool looksLikeMercuryState(Bytes bytes)
{
    return startsWith(bytes, "BST1");
}

ColorMemoryRead readMercuryState(Bytes bytes, const StateContext &context)
{
    const std::string format(Name);
    if (!looksLikeMercuryState(bytes))
        return refused(format, "it does not start with BST1");
    // These 600 bytes cover each fixed field read below, so the test has to come before le32 and
    // the slices.
    if (bytes.size() < ProfileField + ProfileBytes)
        return refused(format, "it is cut short inside its header");
    const std::uint32_t version = le32(bytes, 4);
    if (version != MercuryVersion)
        return refused(
            format, "its serializer version is " + std::to_string(version) + "; only version 27 (v094) is known");
    const Bytes hash = bytes.subspan(HashField, HashDigits);
    // The std::uint8_t parameter keeps isxdigit's argument within 0 to 255, as it requires; digits
    // of either letter case pass.
    if (!std::all_of(hash.begin(), hash.end(), [](std::uint8_t c) { return std::isxdigit(c) != 0; }))
        return refused(format, "its cartridge hash is not 64 hex digits: the file is damaged");
    const std::string profile(paddedName(bytes, ProfileField, ProfileBytes));
    if (profile != KnownProfile)
        return refused(format,
            "it was written by the profile \"" + profile + "\"; only the layout of the Balanced profile is known");
    // Unset is not the same as 0: a size of 0 means no cartridge RAM and goes on to the length
    // test.
    if (!context.cartridgeRamBytes)
        return refused(format,
            "where its colour memory stands depends on the cartridge RAM, which the ROM's header "
            "tells: read it together with its ROM");
    const std::size_t ram = *context.cartridgeRamBytes;
    // The cap is tested first so that the sum cannot wrap. With 8 KiB of RAM the length must be
    // exactly 375848 + 8192 = 384040, which also puts the colour memory inside the bytes.
    if (ram > MaxStateBytes || bytes.size() != MercuryBytesWithoutRam + ram)
        return refused(format,
            "it has " + std::to_string(bytes.size()) + " bytes, where a state of a cartridge with "
                + (ram ? sizeText(ram) : std::string("no")) + " RAM has " + std::to_string(MercuryBytesWithoutRam + ram)
                + ": a state of another ROM, or of a cartridge with a coprocessor, whose layout is not known");
    ColorMemoryRead read;
    read.format = "bsnes-mercury v094 state, profile Balanced";
    // With the same 8 KiB the colour memory starts at 349816 + 8192 = 358008.
    read.words = wordsAt(bytes, MercuryColorMemoryWithoutRam + ram);
    return read;
}

} // namespace savestate
