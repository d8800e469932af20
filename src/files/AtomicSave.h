// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include "files/FileAccess.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The one save and the one reader that every file of Quillo's goes through, over the platform's
// file service. The decisions are made here, the same on every platform.
namespace files {

struct SaveOutcome {
    bool saved = false;
    Failure failure; // why not; the file on disk is then as it was, unless `damage` says otherwise
    // After a failed save in place whose way back failed too: a sentence for the user saying
    // that the file may be damaged and where a full copy of its old bytes was left. Empty
    // otherwise.
    std::string damage;
    // Losses of a save that succeeded, for the user: an owner or group that could not be kept.
    std::vector<std::string> notes;
    // The saved file's stamp, as looked at just after the save.
    FileStamp stamp;
};

// Replaces `file` with `bytes` so that a failure at any point leaves the old file whole:
// - a file the user may not write, or that has no write permission at all, is refused before
//   anything is written (a rename would replace it regardless, its folder being writable);
// - a symbolic link stays a link: the file at the end of the chain is replaced, and a link to
//   nothing is refused;
// - a file with several hard links is written in place so that every name sees the new bytes
//   (not atomic: a copy of the old bytes is kept beside it until the new ones are on the disk);
// - any other file is replaced by a new one, complete and flushed before it is renamed over the
//   old, keeping the old one's permissions and, where the user may, its owner and group;
// - temporaries left beside the file by killed saves of this program (a half-written copy of
//   a save in place among them) are removed before the save starts; whole copies of old bytes
//   that a save in place killed while it overwrote the file left are removed only once the new
//   bytes are saved, and a save that finds the disk full names them, and those kept for the
//   user, since they may be what takes the room;
// - a file the user may write in a folder where they may not make the new file is told so.
SaveOutcome saveFile(
    const std::filesystem::path &file, std::string_view bytes, const FileAccess &access = platformFiles());

// Reads a whole regular file of at most `limit` bytes (see FileAccess::read).
ReadResult readFile(const std::filesystem::path &file, std::size_t limit, const FileAccess &access = platformFiles());

// The same into any buffer with resize() and data() of char-sized bytes (a byte vector, a
// QByteArray); the failure, and the stamp in `stamp` when given.
template <typename Buffer>
Failure readFileInto(const std::filesystem::path &file, std::size_t limit, Buffer &buffer, FileStamp *stamp = nullptr,
    const FileAccess &access = platformFiles())
{
    BufferSink<Buffer> sink(buffer);
    FileStamp read;
    const Failure failure = access.read(file, limit, sink, read);
    if (stamp)
        *stamp = read;
    return failure;
}

// What a failed save left, as a sentence for the user: that the file on disk is unchanged, or
// the outcome's damage.
std::string fileLeft(const SaveOutcome &outcome);

// The failure as a clause for a message ("the disk is full"); `saving` tells a save's failure
// from a read's.
std::string describe(const Failure &failure, bool saving);

} // namespace files
