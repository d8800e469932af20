// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
// The file service on Windows: wide paths throughout, binary handles, every write checked,
// FlushFileBuffers before a file is put in place, ReplaceFileW over an old file (which keeps
// its attributes, security and streams), MoveFileExW write-through for a new one.
#include "files/FileAccess.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <cwchar>
#include <limits>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace files {

namespace {

// Text from the system as UTF-8, as every message of the program is.
std::string utf8(const std::wstring &wide)
{
    if (wide.empty())
        return {};
    const int n
        = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

std::string nameOf(const fs::path &path)
{
    return utf8(path.native());
}

std::string systemWords(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD n
        = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
            nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    std::wstring words = n && text ? std::wstring(text, n) : std::wstring();
    LocalFree(text);
    while (!words.empty() && (words.back() == L'\n' || words.back() == L'\r' || words.back() == L'.'))
        words.pop_back();
    return words.empty() ? "system error " + std::to_string(error) : utf8(words);
}

Failure failureOf(DWORD error)
{
    Fault fault = Fault::Other;
    switch (error) {
    case ERROR_SUCCESS:
        return {};
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
        fault = Fault::NotFound;
        break;
    case ERROR_ACCESS_DENIED:
    case ERROR_PRIVILEGE_NOT_HELD:
        fault = Fault::NotPermitted;
        break;
    case ERROR_WRITE_PROTECT:
        fault = Fault::ReadOnlyDisk;
        break;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
    case ERROR_NOT_ENOUGH_QUOTA:
        fault = Fault::DiskFull;
        break;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
        fault = Fault::Busy;
        break;
    case ERROR_FILE_TOO_LARGE:
        fault = Fault::TooLarge;
        break;
    default:
        break;
    }
    return { fault, systemWords(error) };
}

Failure lastFailure()
{
    return failureOf(GetLastError());
}

// Closes a handle on every path out.
class Handle {
public:
    Handle() = default;
    explicit Handle(HANDLE h) : m_h(h) { }
    ~Handle() { reset(); }
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    HANDLE get() const { return m_h; }
    bool valid() const { return m_h != INVALID_HANDLE_VALUE && m_h != nullptr; }
    void reset(HANDLE h = INVALID_HANDLE_VALUE)
    {
        if (valid())
            CloseHandle(m_h);
        m_h = h;
    }
    // Gives the handle up without closing it.
    HANDLE release()
    {
        const HANDLE h = m_h;
        m_h = INVALID_HANDLE_VALUE;
        return h;
    }
    Failure close()
    {
        const HANDLE h = m_h;
        m_h = INVALID_HANDLE_VALUE;
        return h != INVALID_HANDLE_VALUE && h != nullptr && !CloseHandle(h) ? lastFailure() : Failure {};
    }

private:
    HANDLE m_h = INVALID_HANDLE_VALUE;
};

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
// The attributes of an old file that its replacement takes over (read-only files are refused
// before a save begins).
constexpr DWORD KeptAttributes
    = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

std::int64_t nanosecondsOf(const FILETIME &t)
{
    // FILETIME counts 100 ns from 1601; the stamp counts from 1970.
    const std::uint64_t ticks = (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    return (static_cast<std::int64_t>(ticks) - 116444736000000000LL) * 100;
}

FileStamp stampOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    FileStamp stamp;
    stamp.device = info.dwVolumeSerialNumber;
    stamp.inode = (static_cast<std::uint64_t>(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
    stamp.size = (static_cast<std::uint64_t>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    stamp.modifiedNs = nanosecondsOf(info.ftLastWriteTime);
    return stamp;
}

// Only a file on a disk is a file: not a console, a pipe or a device behind a name.
bool isDiskFile(HANDLE h, const BY_HANDLE_FILE_INFORMATION &info)
{
    return GetFileType(h) == FILE_TYPE_DISK && (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

Failure writeAll(HANDLE h, std::string_view bytes)
{
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!WriteFile(h, bytes.data(), chunk, &written, nullptr))
            return lastFailure();
        if (written == 0)
            return { Fault::DiskFull, {} };
        bytes.remove_prefix(written);
    }
    return {};
}

// Reads on from the handle's place.
ReadSome readerOf(HANDLE h)
{
    return [h](char *to, std::size_t most, std::size_t &got) -> Failure {
        DWORD n = 0;
        if (!ReadFile(h, to, static_cast<DWORD>(std::min<std::size_t>(most, 1u << 30)), &n, nullptr))
            return lastFailure();
        got = n;
        return {};
    };
}

Failure seekTo(HANDLE h, std::uint64_t at)
{
    LARGE_INTEGER to;
    to.QuadPart = static_cast<LONGLONG>(at);
    return SetFilePointerEx(h, to, nullptr, FILE_BEGIN) ? Failure {} : lastFailure();
}

fs::path folderOf(const fs::path &file)
{
    const fs::path folder = file.parent_path();
    return folder.empty() ? fs::path(L".") : folder;
}

// A file named by a serial beside `target`, made exclusively and hidden (its name starts with
// a dot, which hides nothing on Windows); fills `name`.
HANDLE createBeside(const fs::path &target, std::string (*naming)(const fs::path &, std::uint64_t, unsigned),
    DWORD access, fs::path &name)
{
    const std::uint64_t self = GetCurrentProcessId();
    for (unsigned serial = 0; serial < 100; ++serial) {
        name = folderOf(target) / fs::u8path(naming(target, self, serial));
        const HANDLE h
            = CreateFileW(name.c_str(), access, FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (h != INVALID_HANDLE_VALUE || GetLastError() != ERROR_FILE_EXISTS)
            return h;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// A new file beside the target, put in its place on commit.
class Replacement final : public PendingFile {
public:
    Replacement(fs::path target, bool oldExists) : m_target(std::move(target)), m_oldExists(oldExists) { }
    ~Replacement() override
    {
        m_file.reset();
        if (!m_named.empty())
            DeleteFileW(m_named.c_str());
    }

    Failure open()
    {
        m_file.reset(createBeside(m_target, &temporaryName, GENERIC_WRITE, m_named));
        if (!m_file.valid()) {
            const Failure f = lastFailure();
            m_named.clear();
            return f;
        }
        return {};
    }

    Failure write(std::string_view bytes) override { return writeAll(m_file.get(), bytes); }

    Failure commit() override
    {
        if (!FlushFileBuffers(m_file.get()))
            return lastFailure();
        if (Failure f = m_file.close())
            return f;
        // The temporary was hidden only while it was one.
        SetFileAttributesW(m_named.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (m_oldExists) {
            // ReplaceFileW gives the new file the old one's attributes, security, creation time
            // and streams; where the file system cannot, the old attributes are carried over and
            // the file is moved over the old one. The attributes are set again after either way,
            // since not every implementation carries them.
            const DWORD oldAttributes = GetFileAttributesW(m_target.c_str());
            if (!ReplaceFileW(
                    m_target.c_str(), m_named.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
                const DWORD error = GetLastError();
                if (error != ERROR_INVALID_PARAMETER && error != ERROR_NOT_SUPPORTED && error != ERROR_INVALID_FUNCTION)
                    return failureOf(error);
                if (!MoveFileExW(m_named.c_str(), m_target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                    return lastFailure();
            }
            m_named.clear();
            if (oldAttributes != INVALID_FILE_ATTRIBUTES) {
                const DWORD kept = oldAttributes & KeptAttributes;
                SetFileAttributesW(m_target.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
            }
            return {};
        }
        if (!MoveFileExW(m_named.c_str(), m_target.c_str(), MOVEFILE_WRITE_THROUGH))
            return lastFailure();
        m_named.clear();
        return {};
    }

    std::vector<std::string> notes() const override { return {}; }

private:
    fs::path m_target;
    bool m_oldExists;
    Handle m_file;
    fs::path m_named; // the temporary's name while it exists
};

// Renames `from` to `to` only if nothing is at `to` (Other with an empty reason when something
// is): without MOVEFILE_REPLACE_EXISTING the move fails on a name that exists.
Failure renameWithoutReplacing(const fs::path &from, const fs::path &to)
{
    if (MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH))
        return {};
    const DWORD error = GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Failure { Fault::Other, {} }
                                                                       : failureOf(error);
}

// The target itself, overwritten on commit behind a flushed copy of its old bytes (a file with
// several hard links, which a replacement would split).
class InPlace final : public InPlaceFile {
public:
    explicit InPlace(fs::path target) : InPlaceFile(std::move(target)) { }

    Failure open()
    {
        m_file.reset(CreateFileW(target().c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!m_file.valid())
            return lastFailure();
        BY_HANDLE_FILE_INFORMATION info {};
        if (!GetFileInformationByHandle(m_file.get(), &info))
            return lastFailure();
        if (!isDiskFile(m_file.get(), info))
            return { Fault::NotAFile, {} };
        return {};
    }

    std::vector<std::string> notes() const override { return {}; }

private:
    Failure overwrite(std::string_view bytes) override
    {
        if (Failure f = seekTo(m_file.get(), 0))
            return f;
        if (Failure f = writeAll(m_file.get(), bytes))
            return f;
        if (!SetEndOfFile(m_file.get()) || !FlushFileBuffers(m_file.get()))
            return lastFailure();
        return {};
    }

    Failure readOld(std::string &old) override
    {
        if (Failure f = seekTo(m_file.get(), 0))
            return f;
        BufferSink<std::string> sink(old);
        return readOpenFile(0, std::numeric_limits<std::size_t>::max(), sink, readerOf(m_file.get()));
    }

    Failure writeCopy(const std::string &old, fs::path &backup) override
    {
        Handle copy(createBeside(target(), &temporaryName, GENERIC_WRITE, backup));
        if (!copy.valid()) {
            const Failure f = lastFailure();
            backup.clear();
            return f;
        }
        if (Failure f = writeAll(copy.get(), old))
            return f;
        if (!FlushFileBuffers(copy.get()))
            return lastFailure();
        return copy.close();
    }

    void removeCopy(const fs::path &copy) override { DeleteFileW(copy.c_str()); }

    std::string copyName(const fs::path &copy) const override { return nameOf(copy); }

    Failure renameCopy(const fs::path &copy, const fs::path &to) override { return renameWithoutReplacing(copy, to); }

    Failure finish() override { return m_file.close(); }

    Handle m_file;
};

class WindowsLock final : public FileLock {
public:
    explicit WindowsLock(HANDLE h) : m_file(h) { }

private:
    Handle m_file; // closing it releases the lock
};

// The folder that `variable` names when it holds an absolute path (a test or a user may point
// it elsewhere), else the shell's known folder.
fs::path knownFolder(const wchar_t *variable, REFKNOWNFOLDERID id)
{
    if (const wchar_t *value = _wgetenv(variable); value && *value) {
        const fs::path given(value);
        if (given.is_absolute())
            return given;
    }
    fs::path found;
    PWSTR path = nullptr;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &path)) && path)
        found = path;
    CoTaskMemFree(path);
    return found;
}

fs::path windowsDirectory()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const UINT n = GetWindowsDirectoryW(buffer.data(), static_cast<UINT>(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size()) {
            buffer.resize(n);
            return buffer;
        }
        buffer.resize(n);
    }
}

class WindowsFileAccess final : public FileAccess {
public:
    Failure read(const fs::path &file, std::size_t limit, ReadSink &into, FileStamp &stamp) const override
    {
        const DWORD attributes = GetFileAttributesW(file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return { Fault::NotAFile, {} };
        Handle h(
            CreateFileW(file.c_str(), GENERIC_READ, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!h.valid())
            return lastFailure();
        BY_HANDLE_FILE_INFORMATION info {};
        if (!GetFileInformationByHandle(h.get(), &info))
            return GetFileType(h.get()) != FILE_TYPE_DISK ? Failure { Fault::NotAFile, {} } : lastFailure();
        if (!isDiskFile(h.get(), info))
            return { Fault::NotAFile, {} };
        stamp = stampOf(info);
        return readOpenFile(stamp.size, limit, into, readerOf(h.get()));
    }

    Failure inspect(const fs::path &file, FileFacts &facts) const override
    {
        facts = {};
        // No access asked: the facts of a file that the user may not read are still there.
        Handle h(CreateFileW(file.c_str(), 0, ShareAll, nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
        if (!h.valid()) {
            const DWORD error = GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? Failure {} : failureOf(error);
        }
        BY_HANDLE_FILE_INFORMATION info {};
        if (!GetFileInformationByHandle(h.get(), &info))
            return lastFailure();
        facts.exists = true;
        facts.regular = isDiskFile(h.get(), info);
        facts.links = info.nNumberOfLinks;
        facts.anyWriteBit = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) == 0;
        facts.stamp = stampOf(info);
        h.reset();
        if (facts.regular) {
            // Whether the user may write it: opened for writing without changing a byte.
            Handle w(CreateFileW(
                file.c_str(), GENERIC_WRITE, ShareAll, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
            if (!w.valid()) {
                const DWORD error = GetLastError();
                if (error == ERROR_WRITE_PROTECT)
                    facts.writeFault = Fault::ReadOnlyDisk;
                else if (error == ERROR_ACCESS_DENIED)
                    facts.writeFault = Fault::NotPermitted;
                // Another program holding it open tells nothing of the permissions: the save
                // finds out.
            }
        }
        return {};
    }

    Failure resolveLinks(const fs::path &file, fs::path &target) const override
    {
        target = file;
        for (int depth = 0; depth < 40; ++depth) {
            std::error_code ec;
            const fs::file_status st = fs::symlink_status(target, ec);
            if (st.type() == fs::file_type::not_found)
                return depth > 0 ? Failure { Fault::DanglingLink, {} } : Failure {};
            if (ec)
                return failureOf(static_cast<DWORD>(ec.value()));
            if (st.type() != fs::file_type::symlink)
                return {};
            const fs::path next = fs::read_symlink(target, ec);
            if (ec)
                return failureOf(static_cast<DWORD>(ec.value()));
            target = next.is_absolute() ? next : target.parent_path() / next;
        }
        return failureOf(ERROR_CANT_RESOLVE_FILENAME);
    }

    Failure beginReplacement(
        const fs::path &target, const FileFacts &old, std::unique_ptr<PendingFile> &pending) const override
    {
        return openPending(std::make_unique<Replacement>(target, old.exists), pending);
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
            names.push_back(nameOf(it->path().filename()));
        return names;
    }

    bool processRuns(std::uint64_t processId) const override
    {
        if (processId == 0 || processId > std::numeric_limits<DWORD>::max())
            return false;
        Handle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(processId)));
        if (!process.valid())
            // A process of another user cannot be opened, but it runs.
            return GetLastError() == ERROR_ACCESS_DENIED;
        DWORD code = 0;
        return GetExitCodeProcess(process.get(), &code) && code == STILL_ACTIVE;
    }

    std::uint64_t processId() const override { return GetCurrentProcessId(); }

    Failure remove(const fs::path &file) const override
    {
        if (DeleteFileW(file.c_str()))
            return {};
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? Failure {} : failureOf(error);
    }

    Failure renameNoReplace(const fs::path &from, const fs::path &to) const override
    {
        return renameWithoutReplacing(from, to);
    }

    Failure makeFolders(const fs::path &folder) const override
    {
        std::error_code ec;
        fs::create_directories(folder, ec);
        return ec ? failureOf(static_cast<DWORD>(ec.value())) : Failure {};
    }

    Failure lock(const fs::path &file, int waitMs, std::unique_ptr<FileLock> &held) const override
    {
        fs::path lockFile = file;
        lockFile += L".lock";
        Handle h(CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
            nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr));
        if (!h.valid())
            return lastFailure();
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
        for (;;) {
            OVERLAPPED at {};
            if (LockFileEx(h.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at))
                break;
            const DWORD error = GetLastError();
            if (error != ERROR_LOCK_VIOLATION && error != ERROR_IO_PENDING)
                return failureOf(error);
            if (std::chrono::steady_clock::now() >= until)
                return { Fault::Busy, {} };
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        held = std::make_unique<WindowsLock>(h.release());
        return {};
    }

    fs::path settingsFolder() const override { return knownFolder(L"APPDATA", FOLDERID_RoamingAppData) / L"Quillo"; }
    fs::path stateFolder() const override { return knownFolder(L"LOCALAPPDATA", FOLDERID_LocalAppData) / L"Quillo"; }

    std::vector<fs::path> earlierSettingsFiles(std::string_view bareName) const override
    {
        const fs::path name = fs::u8path(bareName);
        const fs::path windows = windowsDirectory();
        if (windows.empty())
            return {};
        std::vector<fs::path> found;
        // A program without a manifest that wrote into the Windows directory without being an
        // administrator had its file put under the user's VirtualStore, at the same path less
        // the drive: that copy is the one it read back, so it comes first.
        if (const fs::path local = knownFolder(L"LOCALAPPDATA", FOLDERID_LocalAppData); !local.empty())
            found.push_back(local / L"VirtualStore" / windows.relative_path() / name);
        found.push_back(windows / name);
        return found;
    }
};

} // namespace

const FileAccess &platformFiles()
{
    static const WindowsFileAccess files;
    return files;
}

} // namespace files
