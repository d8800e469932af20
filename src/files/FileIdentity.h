// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/FileAccess.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace files {

// What a file was when this program last read or wrote it (device, inode, size, modification
// time, and a hash of its bytes), so that a change by another program since is noticed: an
// assembler's rebuild, a hex editor's save, a rename.
class FileIdentity {
public:
    FileIdentity() = default;
    FileIdentity(FileStamp stamp, std::span<const std::uint8_t> bytes);
    // The same for a file whose bytes are `head` then `rest` (a copier header, then a ROM's data),
    // without joining them.
    FileIdentity(FileStamp stamp, std::span<const std::uint8_t> head, std::span<const std::uint8_t> rest);

    enum class Now {
        Unchanged, // the same file with the same bytes (a new stamp with equal bytes counts too)
        Changed, // other bytes, or a file that can no longer be read (failure says why)
        Gone, // nothing at the path: deleted or renamed
    };
    struct Check {
        Now now = Now::Unchanged;
        std::vector<std::uint8_t> bytes; // the file as it is now, when Changed and readable
        FileStamp stamp; // its stamp then
        Failure failure; // why a changed file cannot be read
    };
    // Looks at the file: its stamp first, and only when that differs its bytes (up to `limit`).
    Check check(const std::filesystem::path &file, std::size_t limit, const FileAccess &access = platformFiles()) const;

    // XXH3's 64-bit hash of the bytes: as sure as any 64-bit hash to tell other bytes (of one
    // byte or many), and many times as fast as one that takes a byte at a time.
    static std::uint64_t hashOf(std::span<const std::uint8_t> bytes);

private:
    FileStamp m_stamp;
    std::uint64_t m_hash = 0;
};

} // namespace files
