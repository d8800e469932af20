// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <ostream>
#include <vector>

#include <sys/fsuid.h>
#include <unistd.h>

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

// Root reads every file whatever its mode bits. While one of these is alive, the thread's
// file-system user is "nobody", for whom the kernel drops root's override of file permissions,
// so a file of mode 000 really cannot be opened. Not root: nothing to change.
class AsUnprivilegedFileUser {
public:
    AsUnprivilegedFileUser()
    {
        if (geteuid() == 0)
            m_previous = setfsuid(65534);
    }
    ~AsUnprivilegedFileUser()
    {
        if (m_previous >= 0)
            setfsuid(static_cast<uid_t>(m_previous));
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
