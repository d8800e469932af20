// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The file service on POSIX systems (Linux first: O_TMPFILE and renameat2 where they exist).
#include "files/FileAccess.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <thread>

#include <fcntl.h>
#include <pwd.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace files {

namespace {

Failure failureOf(int error)
{
    Fault fault = Fault::Other;
    switch (error) {
    case 0:
        return {};
    case ENOENT:
    case ENOTDIR:
        fault = Fault::NotFound;
        break;
    case EACCES:
    case EPERM:
        fault = Fault::NotPermitted;
        break;
    case EROFS:
        fault = Fault::ReadOnlyDisk;
        break;
    case ENOSPC:
    case EDQUOT:
        fault = Fault::DiskFull;
        break;
    case EISDIR:
        fault = Fault::NotAFile;
        break;
    case EFBIG:
        fault = Fault::TooLarge;
        break;
    default:
        break;
    }
    // The system's own words too: they tell a user what the kind alone may not.
    return { fault, std::strerror(error) };
}

Failure lastFailure()
{
    return failureOf(errno);
}

FileStamp stampOf(const struct stat &st)
{
    FileStamp stamp;
    stamp.device = static_cast<std::uint64_t>(st.st_dev);
    stamp.inode = static_cast<std::uint64_t>(st.st_ino);
    stamp.size = static_cast<std::uint64_t>(st.st_size);
    stamp.modifiedNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    return stamp;
}

// Closes a descriptor on every path out.
class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int fd) : m_fd(fd) { }
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    int get() const { return m_fd; }
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    // Closes now and reports the failure, which a delayed write error can give.
    Failure close()
    {
        const int fd = m_fd;
        m_fd = -1;
        return fd >= 0 && ::close(fd) != 0 ? lastFailure() : Failure {};
    }

private:
    int m_fd = -1;
};

Failure writeAll(int fd, std::string_view bytes, off_t at = -1)
{
    while (!bytes.empty()) {
        const ssize_t n
            = at < 0 ? ::write(fd, bytes.data(), bytes.size()) : ::pwrite(fd, bytes.data(), bytes.size(), at);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return lastFailure();
        }
        if (n == 0)
            return { Fault::DiskFull, {} };
        bytes.remove_prefix(static_cast<std::size_t>(n));
        if (at >= 0)
            at += n;
    }
    return {};
}

// Reads on from the descriptor's place.
ReadSome readerOf(int fd)
{
    return [fd](char *to, std::size_t most, std::size_t &got) -> Failure {
        for (;;) {
            const ssize_t n = ::read(fd, to, most);
            if (n >= 0) {
                got = static_cast<std::size_t>(n);
                return {};
            }
            if (errno != EINTR)
                return lastFailure();
        }
    };
}

fs::path folderOf(const fs::path &file)
{
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

// Flushes a folder, so that a rename or a removal in it reaches the disk.
Failure flushFolder(const fs::path &folder)
{
    Descriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() < 0)
        return lastFailure();
    if (::fsync(dir.get()) != 0 && errno != EINVAL)
        return lastFailure();
    return dir.close();
}

// A file named by a serial beside `target`, made exclusively; fills `name`.
int createBeside(const fs::path &target, std::string (*naming)(const fs::path &, std::uint64_t, unsigned), mode_t mode,
    fs::path &name)
{
    const auto self = static_cast<std::uint64_t>(::getpid());
    for (unsigned serial = 0; serial < 100; ++serial) {
        name = folderOf(target) / naming(target, self, serial);
        const int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

std::string flushNote(const Failure &f, const fs::path &folder)
{
    return "The folder " + folder.string() + " could not be flushed to the disk ("
        + (f.reason.empty() ? std::string("system error") : f.reason)
        + "): the save may be lost if the machine stops now.";
}

// A new file beside the target, renamed over it on commit.
class Replacement final : public PendingFile {
public:
    Replacement(fs::path target, std::optional<struct stat> old) : m_target(std::move(target)), m_old(old) { }
    ~Replacement() override
    {
        m_fd.reset(-1);
        if (!m_named.empty())
            ::unlink(m_named.c_str());
    }

    Failure open()
    {
        // An unnamed file (Linux) leaves nothing behind when the save is killed; it is given a name
        // only once complete. Linking it in needs /proc.
#ifdef O_TMPFILE
        if (::access("/proc/self/fd", X_OK) == 0) {
            const int fd = ::open(folderOf(m_target).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
            if (fd >= 0) {
                m_fd.reset(fd);
                return {};
            }
            // Folders on file systems without unnamed files say so in one of these ways.
            if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
                return lastFailure();
        }
#endif
        const int fd = createBeside(m_target, &temporaryName, 0666, m_named);
        if (fd < 0) {
            m_named.clear();
            return lastFailure();
        }
        m_fd.reset(fd);
        return {};
    }

    Failure write(std::string_view bytes) override
    {
        return writeAll(m_fd.get(), bytes);
    }

    Failure commit() override
    {
        if (m_old) {
            keepOwner();
            // After the owner: changing it may clear the set-id bits.
            if (::fchmod(m_fd.get(), m_old->st_mode & 07777) != 0)
                return lastFailure();
        }
        if (::fsync(m_fd.get()) != 0)
            return lastFailure();
        if (m_named.empty()) {
            const std::string self = "/proc/self/fd/" + std::to_string(m_fd.get());
            const auto pid = static_cast<std::uint64_t>(::getpid());
            for (unsigned serial = 0; serial < 100; ++serial) {
                const fs::path name = folderOf(m_target) / temporaryName(m_target, pid, serial);
                if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
                    m_named = name;
                    break;
                }
                if (errno != EEXIST)
                    return lastFailure();
            }
            if (m_named.empty())
                return failureOf(EEXIST);
        }
        if (Failure f = m_fd.close())
            return f;
        if (::rename(m_named.c_str(), m_target.c_str()) != 0)
            return lastFailure();
        m_named.clear();
        if (Failure f = flushFolder(folderOf(m_target)))
            m_notes.push_back(flushNote(f, folderOf(m_target)));
        return {};
    }

    std::vector<std::string> notes() const override
    {
        return m_notes;
    }

private:
    void keepOwner()
    {
        struct stat now { };
        if (::fstat(m_fd.get(), &now) != 0 || (now.st_uid == m_old->st_uid && now.st_gid == m_old->st_gid))
            return;
        if (::fchown(m_fd.get(), m_old->st_uid, m_old->st_gid) == 0)
            return;
        // A user may give a file to a group of theirs, not to another user.
        const bool groupKept
            = now.st_gid == m_old->st_gid || ::fchown(m_fd.get(), static_cast<uid_t>(-1), m_old->st_gid) == 0;
        std::string lost = now.st_uid != m_old->st_uid ? (groupKept ? "owner" : "owner and group") : "group";
        m_notes.push_back(
            "The " + lost + " of " + m_target.string() + " could not be kept: the saved file is now yours.");
    }

    fs::path m_target;
    std::optional<struct stat> m_old;
    Descriptor m_fd;
    fs::path m_named; // the temporary's name while it has one
    std::vector<std::string> m_notes;
};

// Renames `from` to `to` only if nothing is at `to` (Other with an empty reason when something
// is).
Failure renameWithoutReplacing(const fs::path &from, const fs::path &to)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0)
        return {};
    if (errno == EEXIST)
        return { Fault::Other, {} };
    if (errno != EINVAL && errno != ENOSYS)
        return lastFailure();
#endif
    // A second name, then the first one dropped: link() never replaces.
    if (::link(from.c_str(), to.c_str()) != 0)
        return errno == EEXIST ? Failure { Fault::Other, {} } : lastFailure();
    if (::unlink(from.c_str()) != 0)
        return lastFailure();
    return {};
}

// The target itself, overwritten on commit behind a flushed copy of its old bytes.
class InPlace final : public InPlaceFile {
public:
    explicit InPlace(fs::path target) : InPlaceFile(std::move(target)) { }

    Failure open()
    {
        m_fd.reset(::open(target().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        if (m_fd.get() < 0)
            return lastFailure();
        struct stat st { };
        if (::fstat(m_fd.get(), &st) != 0)
            return lastFailure();
        if (!S_ISREG(st.st_mode))
            return { Fault::NotAFile, {} };
        return {};
    }

    std::vector<std::string> notes() const override { return m_notes; }

private:
    Failure readOld(std::string &old) override
    {
        if (::lseek(m_fd.get(), 0, SEEK_SET) < 0)
            return lastFailure();
        BufferSink<std::string> sink(old);
        return readOpenFile(0, std::numeric_limits<std::size_t>::max(), sink, readerOf(m_fd.get()));
    }

    Failure writeCopy(const std::string &old, fs::path &backup) override
    {
        Descriptor copy(createBeside(target(), &temporaryName, 0600, backup));
        if (copy.get() < 0) {
            backup.clear();
            return lastFailure();
        }
        if (Failure f = writeAll(copy.get(), old))
            return f;
        if (::fsync(copy.get()) != 0)
            return lastFailure();
        if (Failure f = copy.close())
            return f;
        return flushFolder(folderOf(target()));
    }

    Failure overwrite(std::string_view bytes) override
    {
        if (Failure f = writeAll(m_fd.get(), bytes, 0))
            return f;
        if (::ftruncate(m_fd.get(), static_cast<off_t>(bytes.size())) != 0 || ::fsync(m_fd.get()) != 0)
            return lastFailure();
        return {};
    }

    void removeCopy(const fs::path &copy) override { ::unlink(copy.c_str()); }

    std::string copyName(const fs::path &copy) const override { return copy.string(); }

    Failure renameCopy(const fs::path &copy, const fs::path &to) override
    {
        if (Failure f = renameWithoutReplacing(copy, to))
            return f;
        // The new name on the disk too; should that fail, the copy is there by one name or
        // the other.
        (void)flushFolder(folderOf(target()));
        return {};
    }

    Failure finish() override
    {
        if (Failure flushed = flushFolder(folderOf(target())))
            m_notes.push_back(flushNote(flushed, folderOf(target())));
        return m_fd.close();
    }

    Descriptor m_fd;
    std::vector<std::string> m_notes;
};

class PosixLock final : public FileLock {
public:
    explicit PosixLock(int fd) : m_fd(fd) { }

private:
    Descriptor m_fd; // closing it releases the lock
};

fs::path homeFolder()
{
    const char *home = std::getenv("HOME");
    if (home && *home)
        return home;
    const passwd *pw = ::getpwuid(::getuid());
    return pw && pw->pw_dir ? pw->pw_dir : "/";
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the fallback under the home folder.
fs::path xdgFolder(const char *variable, const char *fallback)
{
    const char *value = std::getenv(variable);
    if (value && *value && fs::path(value).is_absolute())
        return fs::path(value) / "quillo";
    return homeFolder() / fallback / "quillo";
}

class PosixFileAccess final : public FileAccess {
public:
    Failure read(const fs::path &file, std::size_t limit, ReadSink &into, FileStamp &stamp) const override
    {
        // Not blocking, so that a named pipe cannot hang the program (nor a serial line wait for
        // its carrier); checked to be a regular file on the open descriptor itself, so that
        // nothing can be swapped in between.
        struct stat st { };
        Descriptor fd(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        if (fd.get() < 0)
            return lastFailure();
        if (::fstat(fd.get(), &st) != 0)
            return lastFailure();
        if (!S_ISREG(st.st_mode))
            return { Fault::NotAFile, {} };
        stamp = stampOf(st);
        return readOpenFile(static_cast<std::uint64_t>(st.st_size), limit, into, readerOf(fd.get()));
    }

    Failure inspect(const fs::path &file, FileFacts &facts) const override
    {
        facts = {};
        struct stat st { };
        if (::stat(file.c_str(), &st) != 0)
            return errno == ENOENT ? Failure {} : lastFailure();
        facts.exists = true;
        facts.regular = S_ISREG(st.st_mode);
        facts.links = static_cast<std::uint32_t>(st.st_nlink);
        facts.anyWriteBit = (st.st_mode & 0222) != 0;
        facts.stamp = stampOf(st);
        if (::faccessat(AT_FDCWD, file.c_str(), W_OK, AT_EACCESS) != 0)
            facts.writeFault = errno == EROFS ? Fault::ReadOnlyDisk : Fault::NotPermitted;
        return {};
    }

    Failure resolveLinks(const fs::path &file, fs::path &target) const override
    {
        target = file;
        for (int depth = 0; depth < 40; ++depth) {
            struct stat st { };
            if (::lstat(target.c_str(), &st) != 0)
                return errno == ENOENT && depth > 0 ? Failure { Fault::DanglingLink, {} }
                    : errno == ENOENT               ? Failure {}
                                                    : lastFailure();
            if (!S_ISLNK(st.st_mode))
                return {};
            std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
            const ssize_t n = ::readlink(target.c_str(), link.data(), link.size());
            if (n < 0)
                return lastFailure();
            link.resize(static_cast<std::size_t>(n));
            const fs::path next(link);
            target = next.is_absolute() ? next : target.parent_path() / next;
        }
        return failureOf(ELOOP);
    }

    Failure beginReplacement(
        const fs::path &target, const FileFacts &old, std::unique_ptr<PendingFile> &pending) const override
    {
        std::optional<struct stat> oldStat;
        if (old.exists) {
            struct stat st { };
            if (::stat(target.c_str(), &st) != 0)
                return lastFailure();
            oldStat = st;
        }
        return openPending(std::make_unique<Replacement>(target, oldStat), pending);
    }

    Failure beginInPlace(const fs::path &target, std::unique_ptr<PendingFile> &pending) const override
    {
        return openPending(std::make_unique<InPlace>(target), pending);
    }

    std::vector<std::string> namesIn(const fs::path &folder) const override
    {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        return names;
    }

    bool processRuns(std::uint64_t processId) const override
    {
        if (processId == 0 || processId > static_cast<std::uint64_t>(std::numeric_limits<pid_t>::max()))
            return false;
        return ::kill(static_cast<pid_t>(processId), 0) == 0 || errno == EPERM;
    }

    std::uint64_t processId() const override { return static_cast<std::uint64_t>(::getpid()); }

    Failure remove(const fs::path &file) const override
    {
        return ::unlink(file.c_str()) == 0 || errno == ENOENT ? Failure {} : lastFailure();
    }

    Failure renameNoReplace(const fs::path &from, const fs::path &to) const override
    {
        return renameWithoutReplacing(from, to);
    }

    Failure makeFolders(const fs::path &folder) const override
    {
        std::error_code ec;
        fs::create_directories(folder, ec);
        return ec ? failureOf(ec.value()) : Failure {};
    }

    Failure lock(const fs::path &file, int waitMs, std::unique_ptr<FileLock> &held) const override
    {
        const fs::path lockFile = file.string() + ".lock";
        const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
        if (fd < 0)
            return lastFailure();
        auto lock = std::make_unique<PosixLock>(fd);
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            if (errno != EWOULDBLOCK && errno != EINTR)
                return lastFailure();
            if (std::chrono::steady_clock::now() >= until)
                return { Fault::Busy, {} };
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        held = std::move(lock);
        return {};
    }

    fs::path settingsFolder() const override
    {
        return xdgFolder("XDG_CONFIG_HOME", ".config");
    }
    fs::path stateFolder() const override
    {
        return xdgFolder("XDG_STATE_HOME", ".local/state");
    }
    std::vector<fs::path> earlierSettingsFiles(std::string_view) const override
    {
        return {};
    }
};

} // namespace

const FileAccess &platformFiles()
{
    static const PosixFileAccess files;
    return files;
}

} // namespace files
