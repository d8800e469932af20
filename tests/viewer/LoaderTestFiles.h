// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <vector>

#ifndef _WIN32
#include <dirent.h>
#include <fcntl.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

// Lets failure messages name files and reasons.
inline std::ostream &operator<<(std::ostream &os, const QString &text)
{
    return os << text.toStdString();
}

// The picture corpus in tests/data/images and its manifest.
struct CorpusFile {
    QString path; // relative to the corpus folder
    QString expected; // open, refuse or either
    QString format;
    int width = 0;
    int height = 0;
    QString note;
};

inline QString corpusFolder()
{
    return QStringLiteral(QUILLO_TEST_DATA "/images/");
}

inline std::vector<CorpusFile> readManifest()
{
    std::vector<CorpusFile> files;
    QFile manifest(corpusFolder() + QStringLiteral("manifest.tsv"));
    if (!manifest.open(QIODevice::ReadOnly))
        return files;
    manifest.readLine(); // the header line
    while (!manifest.atEnd()) {
        const QStringList f = QString::fromUtf8(manifest.readLine()).chopped(1).split(QLatin1Char('\t'));
        if (f.size() < 5)
            continue;
        files.push_back({ f[0], f[1], f[2], f[3].toInt(), f[4].toInt(), f.size() > 10 ? f[10] : QString() });
    }
    return files;
}

inline bool writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(data) == data.size();
}

// The file system's own kinds of file that the cases need, where the system has them: each
// gives false (or an empty name) where it has not, and the case is skipped. Windows has no
// named pipes in its folders and no permission bits that deny reading.
inline bool makeNamedPipe(const QString &path)
{
#ifdef _WIN32
    Q_UNUSED(path);
    return false;
#else
    return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0;
#endif
}
inline bool setMode(const QString &path, int mode)
{
#ifdef _WIN32
    Q_UNUSED(path);
    Q_UNUSED(mode);
    return false;
#else
    return ::chmod(QFile::encodeName(path).constData(), static_cast<mode_t>(mode)) == 0;
#endif
}
// A device that opens but is no file on a disk.
inline QString nullDevice()
{
#ifdef _WIN32
    return QStringLiteral("NUL");
#else
    return QStringLiteral("/dev/null");
#endif
}
// A file whose name is the bytes given, not text in the system's encoding; empty where names
// are text (Windows).
inline QString fileWithRawName(const QByteArray &name, const QByteArray &data)
{
#ifdef _WIN32
    Q_UNUSED(name);
    Q_UNUSED(data);
    return QString();
#else
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return QString();
    const bool written = ::write(fd, data.constData(), static_cast<std::size_t>(data.size())) == data.size();
    ::close(fd);
    return written ? QFile::decodeName(name) : QString();
#endif
}

// A temporary folder that is gone afterwards even when it holds a file of fileWithRawName's.
// Qt lists a folder's entries by decoding their names as UTF-8, so it cannot remove a file whose
// name is other bytes: QTemporaryDir alone leaves that file, and so its folder, behind. This
// removes such files by their bytes first.
class TestFolder : public QTemporaryDir {
public:
    TestFolder() = default;
    TestFolder(const TestFolder &) = delete;
    TestFolder &operator=(const TestFolder &) = delete;
    ~TestFolder()
    {
#ifndef _WIN32
        if (!isValid())
            return;
        const QByteArray folder = QFile::encodeName(path());
        DIR *entries = ::opendir(folder.constData());
        if (!entries)
            return;
        while (const dirent *entry = ::readdir(entries)) {
            const QByteArray name(entry->d_name);
            if (QFile::encodeName(QFile::decodeName(name)) != name)
                ::unlink(QByteArray(folder + '/' + name).constData());
        }
        ::closedir(entries);
#endif
    }
};

// Root reads every file whatever its mode bits. While one of these is alive, the thread's
// file-system user is "nobody", for whom the kernel drops root's override of file permissions,
// so a file of mode 000 really cannot be opened. Not root: nothing to change.
class AsUnprivilegedFileUser {
public:
    AsUnprivilegedFileUser()
    {
#ifndef _WIN32
        if (geteuid() == 0)
            m_previous = setfsuid(65534);
#endif
    }
    ~AsUnprivilegedFileUser()
    {
#ifndef _WIN32
        if (m_previous >= 0)
            setfsuid(static_cast<uid_t>(m_previous));
#endif
    }
    AsUnprivilegedFileUser(const AsUnprivilegedFileUser &) = delete;
    AsUnprivilegedFileUser &operator=(const AsUnprivilegedFileUser &) = delete;

private:
    int m_previous = -1;
};

// Whether the permission trick works here: a mode-000 file must fail to open.
inline bool unreadableFilesAreUnreadable(const QString &path)
{
    AsUnprivilegedFileUser user;
    QFile file(path);
    return !file.open(QIODevice::ReadOnly);
}
