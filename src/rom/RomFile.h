// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/FileAccess.h"
#include "rom/RomHeader.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// A ROM file as read: the copier header (kept as it was, out of every offset and sum), the ROM
// data, and the header found in it; reading with a message for the user, and the atomic write.
namespace rom {

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t CopierHeaderSize = 512;
inline constexpr std::size_t MinimumRomSize = 32 * 1024;
inline constexpr std::size_t MaximumRomSize = 16 * 1024 * 1024;

struct RomImage {
    Bytes copierHeader; // empty, or the 512 bytes before the ROM data
    Bytes data; // the ROM data: every offset and sum is of these bytes
    HeaderInfo header;

    // The stored checksum and complement form a pair and the checksum is the computed one.
    bool checksumIsRight() const;
    std::uint16_t computedChecksum() const;
    // The whole file: copier header, then data.
    Bytes fileBytes() const;
};

// A file's bytes as a ROM: a size modulo 1024 of 512 means a copier header; the data must hold
// 32 KiB to 16 MiB. The message names `name` and says why when it is refused.
struct RomParse {
    std::optional<RomImage> rom;
    std::string message;
    files::FileStamp stamp; // of the file as read (readRomFile)
    // Why the file could not be read (readRomFile); None where it was read, its bytes refused or
    // not.
    files::Fault fault = files::Fault::None;
};
RomParse parseRom(Bytes fileBytes, const std::string &name);

// Reads and parses a file; refuses one that is not a regular file or is too large before reading.
RomParse readRomFile(const std::filesystem::path &path);

// Writes the checksum and its complement where the header stands; false (nothing written) when
// no header was found.
bool fixChecksum(RomImage &rom);

struct SaveResult {
    bool saved = false;
    // Why not, naming the file; after a save, what it could not keep (an owner), else empty.
    std::string message;
    files::FileStamp stamp; // of the saved file
    // Why the file system refused or failed the save; None for a save done, or one refused
    // before writing for what the bytes are (a patch that cannot hold them).
    files::Fault fault = files::Fault::None;
};

// Replaces `path` with `bytes` through the one atomic save (files::saveFile): refused before
// writing when the user may not write it, the old file whole after any failure (the message
// says where a failed save in place could not give it back, and where its old bytes are).
SaveResult saveFileAtomically(
    const std::filesystem::path &path, const Bytes &bytes, const files::FileAccess &access = files::platformFiles());

} // namespace rom
