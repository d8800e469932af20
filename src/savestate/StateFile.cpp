// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "savestate/StateFile.h"

#include "files/AtomicSave.h"
#include "files/FileAccess.h"
#include "rom/RomFile.h"
#include "savestate/ColorDump.h"
#include "savestate/Inflate.h"
#include "savestate/MednafenState.h"
#include "savestate/MercuryState.h"
#include "savestate/RetroArchState.h"

#include <array>

namespace savestate {

namespace {
// The header's RAM-size byte, after the ROM-size byte.
constexpr std::size_t RamSizeField = 0x18;
// The table holds only addresses, which lets readSavedStateFile single out the dump by comparing
// pointers.
constexpr std::array<const StateFormat *, 4> Formats { &mednafenFormat, &retroArchFormat, &mercuryFormat,
    &colorDumpFormat };
} // namespace

std::span<const StateFormat *const> stateFormats()
{
    // The span views a constant array that lasts as long as the program, so callers may keep it.
    return Formats;
}

const StateFormat *recogniseState(Bytes bytes)
{
    // The first match wins, so a format whose test is looser has to stand after the stricter ones.
    for (const StateFormat *format : Formats) {
        if (format->recognises(bytes))
            return format;
    }
    return nullptr;
}

ColorMemoryRead readColorMemory(Bytes bytes, const StateContext &context)
{
    // The choice is final: when the recognised format refuses the bytes, its refusal is returned
    // and no other format is tried.
    if (const StateFormat *format = recogniseState(bytes))
        return format->read(bytes, context);
    ColorMemoryRead read;
    read.message = "It holds no colour memory that Quillo reads: it is neither a colour-memory dump (512 bytes) nor a "
                   "state of mednafen 1.29, of bsnes-mercury v094 or of retroarch 1.14 with that core.";
    return read;
}

ColorMemoryRead readColorMemoryFile(const std::filesystem::path &file, const StateContext &context)
{
    std::vector<std::uint8_t> bytes;
    files::BufferSink sink(bytes);
    files::FileStamp stamp;
    // The limit goes into the read itself, and the stamp supplies the file's size for the TooLarge
    // message.
    const files::Failure failure = files::platformFiles().read(file, MaxStateBytes, sink, stamp);
    ColorMemoryRead read;
    switch (failure.fault) {
    case files::Fault::None:
        // Only a read without fault reaches the format readers; the other cases leave the colour
        // memory unset and fill in a message.
        return readColorMemory(bytes, context);
    case files::Fault::NotFound:
        read.message = "The file does not exist or cannot be reached.";
        break;
    case files::Fault::NotAFile:
        read.message = "It is not a regular file.";
        break;
    case files::Fault::TooLarge:
        read.message = "It holds " + std::to_string(stamp.size) + " bytes, more than the " + sizeText(MaxStateBytes)
            + " a state may have.";
        break;
    case files::Fault::NotPermitted:
        read.message = "It cannot be read: you may not read it.";
        break;
    default:
        read.message = "Reading it failed: " + files::describe(failure, false) + ".";
        break;
    }
    return read;
}

namespace {
// The file's bytes, or nothing when it cannot be read whole within MaxStateBytes.
std::optional<std::vector<std::uint8_t>> stateBytes(const std::filesystem::path &file)
{
    std::vector<std::uint8_t> bytes;
    files::BufferSink sink(bytes);
    files::FileStamp stamp;
    // A failure converts to true when there is a fault, so this branch is the unsuccessful one.
    // Its reason is dropped, unlike in readColorMemoryFile.
    if (files::platformFiles().read(file, MaxStateBytes, sink, stamp))
        return std::nullopt;
    return bytes;
}
} // namespace

const StateFormat *stateFormatOfFile(const std::filesystem::path &file)
{
    const std::optional<std::vector<std::uint8_t>> bytes = stateBytes(file);
    // The result points into the table of formats, not into the bytes, so it stays valid after
    // they are freed.
    return bytes ? recogniseState(*bytes) : nullptr;
}

std::optional<ColorMemoryRead> readSavedStateFile(const std::filesystem::path &file, const StateContext &context)
{
    const std::optional<std::vector<std::uint8_t>> read = stateBytes(file);
    if (!read)
        return std::nullopt;
    const std::vector<std::uint8_t> &bytes = *read;
    const StateFormat *format = recogniseState(bytes);
    // Any file of a dump's size would match that format, so it counts here as not recognised.
    if (!format || format == &colorDumpFormat)
        return std::nullopt;
    // From here on a refusal comes back as a filled optional with its message, so a damaged state
    // is reported and not handed on as some other kind of file.
    return format->read(bytes, context);
}

StateContext contextOf(const rom::RomImage &image)
{
    StateContext context;
    // The place is tested against the image's size because the header's byte is read straight from
    // the data. Returning the context unset makes readMercuryState refuse instead of assuming a
    // size.
    if (image.header.mapping == rom::Mapping::None || image.header.place + RamSizeField >= image.data.size())
        return context;
    const std::uint8_t n = image.data[image.header.place + RamSizeField];
    // Zero needs its own case, as the shift would turn it into 1 KiB. A byte of 3 gives 1024 << 3
    // = 8192 bytes, and 7, the largest accepted, gives 131072; a greater one leaves the size
    // unset.
    if (n == 0)
        context.cartridgeRamBytes = 0;
    else if (n <= 7)
        context.cartridgeRamBytes = std::size_t { 1024 } << n;
    return context;
}

} // namespace savestate
