// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "files/AtomicSave.h"

#include <charconv>
#include <cstring>

namespace fs = std::filesystem;

namespace files {

namespace {

constexpr std::string_view TemporaryMark = ".tmp-";
constexpr std::string_view BackupMark = ".old-";

std::string litterName(const fs::path &target, std::string_view mark, std::uint64_t processId, unsigned serial)
{
    return "." + target.filename().string() + std::string(mark) + std::to_string(processId) + "-"
        + std::to_string(serial);
}

// Removes what killed saves of `target` left beside it: temporaries, and with `backupsToo` the
// copies of old bytes of interrupted in-place saves (only once the file is whole again).
void sweepLitter(const fs::path &target, const FileAccess &access, bool backupsToo)
{
    const fs::path folder = target.parent_path();
    const std::string temporaryStart = "." + target.filename().string() + std::string(TemporaryMark);
    for (const std::string &name : access.namesIn(folder.empty() ? fs::path(".") : folder)) {
        const std::optional<std::uint64_t> writer = writerOfLitter(target, name);
        if (!writer || *writer == access.processId() || access.processRuns(*writer))
            continue;
        if (!backupsToo && !name.starts_with(temporaryStart))
            continue;
        access.remove(folder / name);
    }
}

// The copies of old bytes beside `target` that ended saves left: a killed save's (under its
// litter name) and those kept for the user (NAME.old, NAME.old-N), named as paths.
std::vector<std::string> leftCopies(const fs::path &target, const FileAccess &access)
{
    const fs::path folder = target.parent_path();
    const std::string kept = target.filename().string() + ".old";
    std::vector<std::string> copies;
    for (const std::string &name : access.namesIn(folder.empty() ? fs::path(".") : folder)) {
        bool isCopy = false;
        if (name == kept) {
            isCopy = true;
        } else if (name.starts_with(kept + "-") && name.size() > kept.size() + 1) {
            isCopy = name.find_first_not_of("0123456789", kept.size() + 1) == std::string::npos;
        } else if (const std::optional<std::uint64_t> writer = writerOfLitter(target, name)) {
            isCopy = name.find(BackupMark) != std::string::npos && *writer != access.processId()
                && !access.processRuns(*writer);
        }
        if (isCopy) {
            const std::u8string path = (folder / pathFromUtf8(name)).u8string();
            copies.emplace_back(path.begin(), path.end());
        }
    }
    return copies;
}

SaveOutcome failed(Failure failure)
{
    SaveOutcome outcome;
    outcome.failure = std::move(failure);
    return outcome;
}

// A failed save; on a full disk its reason names the copies that earlier saves left beside
// the file (the copy this save may have kept is told by its damage).
SaveOutcome failedFor(const fs::path &target, Failure failure, const FileAccess &access)
{
    if (failure.fault == Fault::DiskFull) {
        std::string named;
        for (const std::string &copy : leftCopies(target, access))
            named += (named.empty() ? "" : ", ") + copy;
        if (!named.empty())
            failure.reason += (failure.reason.empty() ? "" : "; ")
                + std::string("copies of its old bytes that earlier saves left beside it take room: ") + named;
    }
    return failed(std::move(failure));
}

} // namespace

Failure InPlaceFile::write(std::string_view bytes)
{
    m_bytes.append(bytes);
    return {};
}

Failure InPlaceFile::commit()
{
    std::string old;
    if (Failure f = readOld(old))
        return f;
    // The copy is written under a temporary's name and takes the copy's name only once whole:
    // a save killed while it copies leaves a temporary, which the next save sweeps before it
    // starts, and only a complete copy can outlive a killed save.
    fs::path copy;
    if (Failure f = writeCopy(old, copy)) {
        if (!copy.empty())
            removeCopy(copy);
        return f;
    }
    if (Failure f = nameCopy(copy)) {
        removeCopy(copy);
        return f;
    }
    Failure failure = overwrite(m_bytes);
    if (!failure) {
        failure = finish();
        if (!failure) {
            removeCopy(copy);
            return {};
        }
        // The new bytes are on the disk, but a file that cannot be closed may not be whole.
        m_damage = "The new bytes were written but the file could not be closed, so it may be incomplete; a full "
                   "copy of its old bytes is kept as "
            + keepCopy(copy);
        return failure;
    }
    // The old bytes go back; they fitted before, so they fit again, unless the disk itself fails.
    const Failure back = overwrite(old);
    if (!back) {
        removeCopy(copy);
        return failure;
    }
    m_damage = "Writing its old bytes back failed too: " + describe(back, true)
        + ". The file may be damaged; a full copy of its old bytes is kept as " + keepCopy(copy);
    return failure;
}

Failure InPlaceFile::nameCopy(fs::path &copy)
{
    const std::uint64_t self = writerOfLitter(m_target, copy.filename().string()).value_or(0);
    Failure refused;
    for (unsigned serial = 0; serial < 100; ++serial) {
        const fs::path named = copy.parent_path() / pathFromUtf8(backupName(m_target, self, serial));
        refused = renameCopy(copy, named);
        if (!refused) {
            copy = named;
            return {};
        }
        if (refused.fault != Fault::Other || !refused.reason.empty())
            return refused;
    }
    return refused;
}

std::string InPlaceFile::keepCopy(const fs::path &copy)
{
    // Under its litter name the next save of the file, by a later run, would remove it.
    constexpr unsigned Tries = 1000;
    Failure refused;
    for (unsigned n = 1; n <= Tries; ++n) {
        const fs::path kept = keptName(m_target, n);
        refused = renameCopy(copy, kept);
        if (!refused)
            return copyName(kept) + ".";
        // An empty reason: that name is taken, by an earlier copy or the user's own file, which
        // stays.
        if (refused.fault != Fault::Other || !refused.reason.empty())
            break;
    }
    const bool allTaken = refused.fault == Fault::Other && refused.reason.empty();
    return copyName(copy) + ". It could not be renamed to " + copyName(keptName(m_target, 1))
        + (allTaken ? " or any name up to " + copyName(keptName(m_target, Tries)) + " (all are taken)"
                    : " (" + (refused.reason.empty() ? describe(refused, true) : refused.reason) + ")")
        + ": move it elsewhere before the file is saved again, since that save removes it.";
}

std::string temporaryName(const fs::path &target, std::uint64_t processId, unsigned serial)
{
    return litterName(target, TemporaryMark, processId, serial);
}

std::string backupName(const fs::path &target, std::uint64_t processId, unsigned serial)
{
    return litterName(target, BackupMark, processId, serial);
}

fs::path keptName(const fs::path &target, unsigned n)
{
    fs::path kept = target;
    kept += n == 1 ? std::string(".old") : ".old-" + std::to_string(n);
    return kept;
}

std::optional<std::uint64_t> writerOfLitter(const fs::path &target, std::string_view name)
{
    const std::string start = "." + target.filename().string();
    if (!name.starts_with(start))
        return std::nullopt;
    name.remove_prefix(start.size());
    if (name.starts_with(TemporaryMark))
        name.remove_prefix(TemporaryMark.size());
    else if (name.starts_with(BackupMark))
        name.remove_prefix(BackupMark.size());
    else
        return std::nullopt;
    // PID-N, both decimal.
    std::uint64_t processId = 0;
    const auto [afterId, idError] = std::from_chars(name.data(), name.data() + name.size(), processId);
    if (idError != std::errc() || afterId == name.data() || afterId == name.data() + name.size() || *afterId != '-')
        return std::nullopt;
    unsigned serial = 0;
    const char *end = name.data() + name.size();
    const auto [afterSerial, serialError] = std::from_chars(afterId + 1, end, serial);
    if (serialError != std::errc() || afterSerial != end || afterSerial == afterId + 1)
        return std::nullopt;
    return processId;
}

SaveOutcome saveFile(const fs::path &file, std::string_view bytes, const FileAccess &access)
{
    fs::path target;
    if (Failure f = access.resolveLinks(file, target))
        return failed(std::move(f));
    FileFacts old;
    if (Failure f = access.inspect(target, old))
        return failed(std::move(f));
    if (old.exists) {
        if (!old.regular)
            return failed({ Fault::NotAFile, {} });
        // No write bit at all is the user's protection, for root too.
        if (!old.anyWriteBit)
            return failed({ Fault::ReadOnlyFile, {} });
        if (old.writeFault != Fault::None)
            return failed({ old.writeFault, {} });
    }
    // Temporaries of killed saves go first: on a full disk they may be what takes the room.
    sweepLitter(target, access, false);

    std::unique_ptr<PendingFile> pending;
    const bool inPlace = old.exists && old.links > 1;
    Failure begun = inPlace ? access.beginInPlace(target, pending) : access.beginReplacement(target, old, pending);
    // The file itself may be written (that was checked), so the refusal is its folder's.
    if (!inPlace && begun.fault == Fault::NotPermitted)
        begun.fault = Fault::FolderNotPermitted;
    if (begun)
        return failedFor(target, std::move(begun), access);
    if (Failure f = pending->write(bytes))
        return failedFor(target, std::move(f), access);
    if (Failure f = pending->commit()) {
        SaveOutcome outcome = failedFor(target, std::move(f), access);
        outcome.damage = pending->damage();
        return outcome;
    }
    SaveOutcome outcome;
    outcome.saved = true;
    outcome.notes = pending->notes();
    pending.reset();
    sweepLitter(target, access, true);
    FileFacts saved;
    if (!access.inspect(target, saved))
        outcome.stamp = saved.stamp;
    return outcome;
}

Failure readOpenFile(std::uint64_t size, std::size_t limit, ReadSink &into, const ReadSome &readSome)
{
    if (size > limit)
        return { Fault::TooLarge, {} };
    const auto told = static_cast<std::size_t>(size);
    char *bytes = into.resize(told);
    std::size_t got = 0;
    for (;;) {
        std::size_t n = 0;
        if (got < told) {
            if (Failure f = readSome(bytes + got, told - got, n))
                return f;
        } else {
            // All that was told is read; whatever follows grew since, and is read on up to one
            // byte past the limit.
            char more[65536];
            const std::size_t room = limit - got;
            if (Failure f = readSome(more, room >= sizeof more ? sizeof more : room + 1, n))
                return f;
            if (n > 0) {
                bytes = into.resize(got + n);
                std::memcpy(bytes + got, more, n);
            }
        }
        if (n == 0)
            break;
        got += n;
        if (got > limit)
            return { Fault::TooLarge, {} };
    }
    // A file that shrank while read: what is there.
    if (got < told)
        into.resize(got);
    return {};
}

ReadResult readFile(const fs::path &file, std::size_t limit, const FileAccess &access)
{
    ReadResult result;
    std::string bytes;
    result.failure = readFileInto(file, limit, bytes, &result.stamp, access);
    if (!result.failure)
        result.bytes = std::move(bytes);
    return result;
}

std::string fileLeft(const SaveOutcome &outcome)
{
    return outcome.damage.empty() ? "The file on disk is unchanged." : outcome.damage;
}

std::string describe(const Failure &failure, bool saving)
{
    std::string text;
    switch (failure.fault) {
    case Fault::None:
        return {};
    case Fault::NotFound:
        text = saving ? "its folder does not exist" : "it does not exist";
        break;
    case Fault::NotAFile:
        text = "it is not a regular file";
        break;
    case Fault::TooLarge:
        text = "it is too large";
        break;
    case Fault::NotPermitted:
        text = saving ? "you may not write to it" : "you may not read it";
        break;
    case Fault::FolderNotPermitted:
        text = "you may write the file but not in its folder, where a save makes the new file before it takes "
               "the old one's place";
        break;
    case Fault::ReadOnlyFile:
        text = "the file is read-only";
        break;
    case Fault::ReadOnlyDisk:
        text = "it is on a read-only disk";
        break;
    case Fault::DanglingLink:
        text = "it is a symbolic link to a file that does not exist";
        break;
    case Fault::DiskFull:
        text = "the disk is full";
        break;
    case Fault::Busy:
        text = "another program is using it";
        break;
    case Fault::Other:
        return failure.reason.empty() ? std::string("the system gave no reason") : failure.reason;
    }
    if (!failure.reason.empty())
        text += " (" + failure.reason + ")";
    return text;
}

} // namespace files
