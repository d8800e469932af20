// SPDX-License-Identifier: GPL-3.0-or-later
// SPDX-FileCopyrightText: 2026 The Quillo developers
#include "workbench/RowStore.h"

#include "files/AtomicSave.h"
#include "palette/RowFile.h"
#include "workbench/LocalPath.h"

namespace workbench {

namespace {

// A row file is a few hundred bytes; anything far larger is not one, and is not read whole.
constexpr std::size_t LargestRowFile = 64 * 1024;
// How long a change waits for another program's change to the row to end.
constexpr int LockWaitMs = 2000;

QString sentence(const files::Failure &failure, bool saving)
{
    QString text = QString::fromStdString(files::describe(failure, saving));
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

} // namespace

QString RowStore::defaultPath()
{
    const std::filesystem::path file = files::platformFiles().stateFolder() / "palette-row.txt";
    return QString::fromStdU16String(file.u16string());
}

RowStore::Read RowStore::read() const
{
    Read result;
    const files::ReadResult file = files::readFile(localPath(m_path), LargestRowFile);
    if (file.failure.fault == files::Fault::NotFound)
        return result;
    result.exists = true;
    if (file.failure) {
        result.reason = file.failure.fault == files::Fault::TooLarge
            ? QStringLiteral("The file is too large to be a palette row.")
            : sentence(file.failure, false);
        return result;
    }
    const auto parsed = palette::readRowFile(*file.bytes);
    if (const auto *entries = std::get_if<palette::RowEntries>(&parsed))
        result.entries = *entries;
    else
        result.reason = QString::fromStdString(std::get<palette::RowFileError>(parsed).message);
    return result;
}

std::optional<QString> RowStore::setAside()
{
    const files::FileAccess &access = files::platformFiles();
    for (int n = 1; n <= 1000; ++n) {
        const QString aside = m_path + QStringLiteral(".damaged") + (n == 1 ? QString() : QStringLiteral("-%1").arg(n));
        const files::Failure f = access.renameNoReplace(localPath(m_path), localPath(aside));
        if (!f)
            return aside;
        // An empty reason: that name is taken by an earlier damaged file, which stays.
        if (f.fault != files::Fault::Other || !f.reason.empty())
            return std::nullopt;
    }
    return std::nullopt;
}

RowStore::Loaded RowStore::load()
{
    Loaded loaded;
    const Read file = read();
    if (!file.exists) {
        m_known = palette::RowEntries();
        return loaded;
    }
    if (file.entries) {
        loaded.entries = *file.entries;
        m_known = *file.entries;
        return loaded;
    }
    if (const std::optional<QString> aside = setAside()) {
        m_known = palette::RowEntries();
        loaded.problem = QStringLiteral("The saved palette row could not be read, so the row starts empty.\n%1\n"
                                        "The file was kept as %2.")
                             .arg(file.reason, *aside);
    } else {
        m_saveRefused = true;
        loaded.problem = QStringLiteral("The saved palette row could not be read, so the row starts empty.\n%1\n"
                                        "The file %2 could not be set aside, so the row will not be saved in this run.")
                             .arg(file.reason, m_path);
    }
    return loaded;
}

std::optional<palette::RowEntries> RowStore::theirs()
{
    if (m_saveRefused)
        return std::nullopt;
    const Read file = read();
    if (!file.entries || file.entries == m_known)
        return std::nullopt;
    m_known = file.entries;
    return file.entries;
}

RowStore::Change RowStore::beginChange()
{
    Change change;
    if (m_saveRefused)
        return change;
    const files::FileAccess &access = files::platformFiles();
    const std::filesystem::path file = localPath(m_path);
    if (const files::Failure f = access.makeFolders(file.parent_path())) {
        // save() tells it.
        return change;
    }
    if (const files::Failure f = access.lock(file, LockWaitMs, change.lock)) {
        change.problem = f.fault == files::Fault::Busy
            ? QStringLiteral("Another Quillo is still saving the palette row, so this change may replace its "
                             "colors.")
            : QStringLiteral("The palette row could not be locked against other Quillo programs: %1")
                  .arg(sentence(f, true));
    }
    const Read now = read();
    if (now.entries) {
        if (now.entries != m_known)
            change.theirs = now.entries;
        m_known = now.entries;
    } else if (now.exists) {
        // Damaged since: kept aside like a damaged file found at the start.
        if (const std::optional<QString> aside = setAside())
            change.problem = QStringLiteral("The saved palette row had been damaged since it was read.\n%1\n"
                                            "The file was kept as %2.")
                                 .arg(now.reason, *aside);
        else {
            m_saveRefused = true;
            change.problem = QStringLiteral("The saved palette row had been damaged since it was read.\n%1\n"
                                            "The file %2 could not be set aside, so the row will not be saved in "
                                            "this run.")
                                 .arg(now.reason, m_path);
        }
    }
    return change;
}

QString RowStore::save(const palette::RowEntries &entries)
{
    if (m_saveRefused)
        return QStringLiteral("The row is not saved: the damaged file %1 is left as it was.").arg(m_path);
    const std::filesystem::path file = localPath(m_path);
    if (const files::Failure f = files::platformFiles().makeFolders(file.parent_path()))
        return QStringLiteral("The row could not be saved: the folder %1 could not be made. %2")
            .arg(QString::fromStdU16String(file.parent_path().u16string()), sentence(f, true));
    const files::SaveOutcome saved = files::saveFile(file, palette::writeRowFile(entries));
    if (!saved.saved)
        return QStringLiteral("The row could not be saved to %1: %2").arg(m_path, sentence(saved.failure, true))
            + (saved.damage.empty() ? QString() : QStringLiteral(" ") + QString::fromStdString(saved.damage));
    m_known = entries;
    return {};
}

} // namespace workbench
