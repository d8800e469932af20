// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The platform's file service: every file Quillo reads or writes goes through it. The core
// calls this interface only; one backend per platform implements it (PosixFileAccess.cpp,
// and a Windows one), chosen by CMake. What a save decides (what it refuses, when it writes
// in place, when it sweeps litter) is in AtomicSave.cpp, shared by every backend; a backend
// only carries out the steps, each of them checked.
namespace files {

/// Why a file operation failed, in terms every backend can tell apart.
enum class Fault {
    None,
    NotFound, ///< the file, or a folder on its path, does not exist
    NotAFile, ///< a folder, a device, a named pipe, a socket: not a regular file
    TooLarge, ///< larger than the limit the reader gave
    NotPermitted, ///< the user may not read (or, for a save, write) this file or its folder
    FolderNotPermitted, ///< for a save: the user may write the file, but not make files in its folder
    ReadOnlyFile, ///< the file has no write permission for anyone: kept as the user's protection
    ReadOnlyDisk, ///< the file system is mounted read-only
    DanglingLink, ///< a symbolic link that points to nothing
    DiskFull, ///< no room left (or the user's quota is reached)
    Busy, ///< another program holds the lock
    Other, ///< anything else; the reason carries the system's words
};

/// A failure: its kind, and the system's own words for it (empty where the refusal is the
/// program's own, such as a file that is not a regular one).
struct Failure {
    Fault fault = Fault::None;
    std::string reason;
    explicit operator bool() const { return fault != Fault::None; }
};

/// What identifies a file's state on disk: it changes whenever another program replaces or
/// rewrites the file (links followed).
struct FileStamp {
    std::uint64_t device = 0;
    std::uint64_t inode = 0; ///< the file index on Windows
    std::uint64_t size = 0;
    std::int64_t modifiedNs = 0; ///< the modification time, nanoseconds since the epoch
    bool operator==(const FileStamp &) const = default;
};

/// Facts about a path, a symbolic link followed to its end.
struct FileFacts {
    bool exists = false;
    bool regular = false;
    std::uint32_t links = 0; ///< hard links (names) of the file
    /// None when the user may write the file, checked with the effective ids (faccessat with
    /// AT_EACCESS on POSIX); else NotPermitted or ReadOnlyDisk.
    Fault writeFault = Fault::None;
    bool anyWriteBit = false; ///< some write permission bit is set (false: read-only for all)
    FileStamp stamp;
};

/// The contents of a file read whole, or why not.
struct ReadResult {
    std::optional<std::string> bytes;
    Failure failure;
    FileStamp stamp; ///< of the file as it was read (also for TooLarge: its size)
};

/// Where FileAccess::read puts the bytes, so that each caller reads straight into the buffer it
/// keeps (a ROM's bytes, a picture's) without a copy of the whole.
class ReadSink {
public:
    virtual ~ReadSink() = default;
    /// Makes the buffer `size` bytes long, keeping what it holds, and returns its start.
    virtual char *resize(std::size_t size) = 0;
};

/// A ReadSink over any buffer with resize() and data() of char-sized bytes (a std::string, a
/// byte vector, a QByteArray).
template <typename Buffer> class BufferSink final : public ReadSink {
public:
    explicit BufferSink(Buffer &buffer) : m_buffer(buffer) { }
    char *resize(std::size_t size) override
    {
        m_buffer.resize(static_cast<decltype(m_buffer.size())>(size));
        return reinterpret_cast<char *>(m_buffer.data());
    }

private:
    Buffer &m_buffer;
};

/// Reads up to `most` bytes at the open file's next place into `to`; `got` is how many, 0 at
/// its end.
using ReadSome = std::function<Failure(char *to, std::size_t most, std::size_t &got)>;

/// For the backends: a whole open file read into `into` once it is known to be a regular file
/// of `size` bytes (as told when opened). A size above `limit`, or a file growing past it while
/// read, is TooLarge; a file that shrank gives what was there.
Failure readOpenFile(std::uint64_t size, std::size_t limit, ReadSink &into, const ReadSome &readSome);

/// A file being written: either a temporary one beside the target, linked in by commit(), or
/// the target itself written in place. Destroying it before commit() leaves the target as it
/// was and removes what was written.
class PendingFile {
public:
    virtual ~PendingFile() = default;
    /// Appends bytes; every byte is written or the failure is returned.
    virtual Failure write(std::string_view bytes) = 0;
    /// Flushes the bytes to the disk and puts the file in place of the target (for a
    /// replacement: permissions, owner and group of the old file are kept where the user may,
    /// then the file is renamed over the target and the folder flushed). After a failure the
    /// target is as it was.
    virtual Failure commit() = 0;
    /// Notes for the user about a committed save that succeeded with a loss (an owner that
    /// could not be kept); empty normally.
    virtual std::vector<std::string> notes() const = 0;
    /// After a failed commit(): empty when the target is as it was; else a sentence for the
    /// user saying that it may be damaged and where a full copy of its old bytes was left.
    virtual std::string damage() const { return {}; }
};

/// A save in place (see FileAccess::beginInPlace). The order of its steps and the way back
/// from a failed overwrite are the same on every platform (AtomicSave.cpp); a backend carries
/// out each step, checked.
class InPlaceFile : public PendingFile {
public:
    explicit InPlaceFile(std::filesystem::path target) : m_target(std::move(target)) { }
    /// Keeps the bytes until commit(): the file is not touched before its old bytes are safe.
    Failure write(std::string_view bytes) final;
    /// Reads the old bytes, writes a flushed copy of them beside the file, overwrites the file
    /// and removes the copy; should the overwrite fail, the old bytes are written back, and
    /// only if that fails too (or the overwritten file cannot be closed) the copy stays, told
    /// by damage(). A copy that stays is renamed to keptName() (which no later save sweeps
    /// away as litter), or keeps its name where that rename fails, as damage() says.
    Failure commit() final;
    std::string damage() const final { return m_damage; }

protected:
    /// The file saved.
    const std::filesystem::path &target() const { return m_target; }
    /// Reads the file's present bytes whole.
    virtual Failure readOld(std::string &old) = 0;
    /// Writes `old` to a new file beside the target, named by temporaryName() (commit() gives
    /// it its backupName() once whole), and flushes it; `copy` names it once it exists.
    virtual Failure writeCopy(const std::string &old, std::filesystem::path &copy) = 0;
    /// Makes `bytes` the file's whole contents, flushed to the disk.
    virtual Failure overwrite(std::string_view bytes) = 0;
    /// Removes the copy once it is not needed.
    virtual void removeCopy(const std::filesystem::path &copy) = 0;
    /// The copy's name as the user reads it.
    virtual std::string copyName(const std::filesystem::path &copy) const = 0;
    /// Ends a save whose new bytes are on the disk (closes the file).
    virtual Failure finish() = 0;
    /// Renames the copy to `to` only if nothing is there yet (Fault::Other with an empty reason
    /// when something is), as FileAccess::renameNoReplace.
    virtual Failure renameCopy(const std::filesystem::path &copy, const std::filesystem::path &to) = 0;

private:
    // Renames the whole copy from its temporary's name to a free backupName(); `copy` follows.
    Failure nameCopy(std::filesystem::path &copy);
    // The copy under a name of its own beside the file, and the end of the sentence naming it.
    std::string keepCopy(const std::filesystem::path &copy);

    std::filesystem::path m_target;
    std::string m_bytes;
    std::string m_damage;
};

/// For the backends: opens a pending file just made (its open() gives a Failure) and hands it
/// to `pending`; a file that cannot be opened is dropped, and its failure returned.
template <typename File> Failure openPending(std::unique_ptr<File> file, std::unique_ptr<PendingFile> &pending)
{
    if (Failure f = file->open())
        return f;
    pending = std::move(file);
    return {};
}

/// An exclusive lock, held until the object is destroyed.
class FileLock {
public:
    virtual ~FileLock() = default;
};

/// The platform's file service. Every path is a std::filesystem::path (wide on Windows).
class FileAccess {
public:
    virtual ~FileAccess() = default;

    /// Reads a whole file of at most `limit` bytes into `into`, and its stamp. Opens it without
    /// blocking (a named pipe cannot hang the caller) and refuses anything that is not a regular
    /// file before reading a byte; a file larger than `limit`, or growing past it while read, is
    /// TooLarge (the stamp then holds the size). The sink's contents are unspecified after a
    /// failure.
    virtual Failure read(
        const std::filesystem::path &file, std::size_t limit, ReadSink &into, FileStamp &stamp) const = 0;

    /// The facts of a path, a symbolic link followed; exists is false when nothing is there.
    /// Failure for anything else that prevents the answer (a folder that may not be searched).
    virtual Failure inspect(const std::filesystem::path &file, FileFacts &facts) const = 0;

    /// Follows a chain of symbolic links to the path that a save must replace; the path itself
    /// when it is no link. DanglingLink when the last link points to nothing.
    virtual Failure resolveLinks(const std::filesystem::path &file, std::filesystem::path &target) const = 0;

    /// Starts a replacement of `target`: a new file beside it, unnamed where the file system
    /// allows it (so a killed save leaves nothing), else named by temporaryName(). `old` is the
    /// target's facts, whose permissions, owner and group the new file takes on commit.
    virtual Failure beginReplacement(
        const std::filesystem::path &target, const FileFacts &old, std::unique_ptr<PendingFile> &pending) const = 0;

    /// Starts a save of `target` in place (for a file with several hard links, which a rename
    /// would split): commit() first writes a full copy of the old bytes beside it, flushed and
    /// then renamed to backupName(), then overwrites the file, flushes it and removes the copy.
    /// Should the overwrite fail, the old bytes are written back; only if that fails too, the
    /// copy stays (as keptName(), out of the reach of later sweeps), and the pending file's
    /// damage() says so and names it.
    virtual Failure beginInPlace(const std::filesystem::path &target, std::unique_ptr<PendingFile> &pending) const = 0;

    /// The names in `folder` (file names only).
    virtual std::vector<std::string> namesIn(const std::filesystem::path &folder) const = 0;
    /// Whether the process of that id still runs on this machine (a writer of a temporary).
    virtual bool processRuns(std::uint64_t processId) const = 0;
    /// This process's id, as temporaryName() records it.
    virtual std::uint64_t processId() const = 0;
    /// Removes a file; a missing one is no failure.
    virtual Failure remove(const std::filesystem::path &file) const = 0;
    /// Renames `from` to `to` only if `to` does not exist yet (Fault::Other with an empty reason
    /// when it does).
    virtual Failure renameNoReplace(const std::filesystem::path &from, const std::filesystem::path &to) const = 0;
    /// Makes a folder and its parents where they are missing.
    virtual Failure makeFolders(const std::filesystem::path &folder) const = 0;

    /// Takes an exclusive lock named after `file` (on a lock file beside it, which stays), waiting
    /// up to `waitMs`; Busy when another program holds it longer.
    virtual Failure lock(const std::filesystem::path &file, int waitMs, std::unique_ptr<FileLock> &held) const = 0;

    /// Where the user's settings live (a folder; may not exist yet).
    virtual std::filesystem::path settingsFolder() const = 0;
    /// Where the program's state between runs lives (the palette row).
    virtual std::filesystem::path stateFolder() const = 0;
    /// Where earlier programs kept a settings file of this bare name, to be read, never
    /// written, at the first start without the program's own (newest copy first); none where
    /// there was no such place.
    virtual std::vector<std::filesystem::path> earlierSettingsFiles(std::string_view bareName) const = 0;
};

/// The backend of the platform this program was built for.
const FileAccess &platformFiles();

/// A file name in UTF-8, as every text of the program is (an argument of the command line, a
/// name in a message), as a path. A plain std::string becomes a path in the system's narrow
/// encoding instead, which on Windows is not UTF-8.
inline std::filesystem::path pathFromUtf8(std::string_view name)
{
    return std::filesystem::path(std::u8string(name.begin(), name.end()));
}

/// The name of a save's temporary file beside `target`: ".NAME.tmp-PID-N".
std::string temporaryName(const std::filesystem::path &target, std::uint64_t processId, unsigned serial);
/// The name of an in-place save's copy of the old bytes: ".NAME.old-PID-N".
std::string backupName(const std::filesystem::path &target, std::uint64_t processId, unsigned serial);
/// Where a copy of the old bytes that a failed save in place leaves for the user is kept:
/// "NAME.old" beside the file for `n` = 1, else "NAME.old-N" (an earlier one stays).
std::filesystem::path keptName(const std::filesystem::path &target, unsigned n);
/// The process id in a name made by temporaryName() or backupName() for `target`; nothing for
/// any other name.
std::optional<std::uint64_t> writerOfLitter(const std::filesystem::path &target, std::string_view name);

} // namespace files
